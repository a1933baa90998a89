#pragma once
// An action an entity or tile offers the player standing on or next to it (pick up, descend, take).

#include <optional>
#include <string>

#include "engine/component/Component.h"

namespace vuz {
class Drawable;
}

namespace zerel {

class Entity;

class Interaction : public Component {
public:
    virtual std::string getName() { return "unknown interaction"; }
    virtual std::optional<std::string> getDesc() { return std::nullopt; }
    virtual vuz::Ref<vuz::Drawable> getDrawable() { return nullptr; }
    // Performs what target (the thing holding the interaction) offers to user; true when it happened.
    virtual bool activate(vuz::Object *target, Entity *user) = 0;

    // The entity or thing offering the interaction (not owned).
    vuz::Object *owner = nullptr;
    // Carried out at once when the player interacts with its entity.
    bool automatic = false;
};

} // namespace zerel
