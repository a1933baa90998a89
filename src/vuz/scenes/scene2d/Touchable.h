#pragma once
// Whether hit testing may return an actor and its children.

#include <array>
#include <string_view>

#include "vuz/utils/EnumNames.h"

namespace vuz {

enum class Touchable {
    // The actor and its children can be hit.
    enabled,
    // Neither the actor nor its children can be hit.
    disabled,
    // Only the children can be hit; the actor itself never is.
    childrenOnly,
};

template <> struct EnumNames<Touchable> {
    static constexpr std::string_view type = "vuz::Touchable";
    static constexpr std::array<std::string_view, 3> names{"enabled", "disabled", "childrenOnly"};
};

} // namespace vuz
