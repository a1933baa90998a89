#pragma once
// An action of an entity (a lunge, a leap, inspecting a tile), as the HUD reaches it: whether it can be used
// now, and using it for the player.

#include "vuz/utils/Object.h"

namespace zerel {

class Ability : public vuz::Object {
public:
    // No cool-down left and, for an item with a resource, the resource can pay the cost.
    virtual bool isUsable() = 0;
    // Uses a self-targeting ability at once, otherwise arms the player's targeting with it.
    virtual void useByPlayer() = 0;
};

// The ability that inspects a tile.
class InspectAbility : public Ability {};

} // namespace zerel
