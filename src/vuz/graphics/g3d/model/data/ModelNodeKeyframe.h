#pragma once
// A key of one animation track of a model description; a key without a value stands for the node's own
// local value.

#include <optional>

namespace vuz {

template <class T> struct ModelNodeKeyframe {
    float keytime = 0;
    std::optional<T> value;
};

} // namespace vuz
