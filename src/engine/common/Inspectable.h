#pragma once
// What the inspection menu reads of an entity, tile, terrain or ladder.

#include <optional>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {
class Drawable;
}

namespace zerel {

class Inspectable {
public:
    virtual ~Inspectable() = default;
    virtual std::string getName() = 0;
    virtual std::string getInfo() = 0;
    virtual std::optional<std::string> getDetail() = 0;
    virtual vuz::Ref<vuz::Drawable> getDrawable() = 0;
};

} // namespace zerel
