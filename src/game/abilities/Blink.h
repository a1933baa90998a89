#pragma once
// A short teleport: the user appears on a tile in sight up to three away, paying mana.

#include "engine/ability/Ability.h"

namespace zerel {

class Blink : public Ability {
public:
    explicit Blink(Entity *user);

    bool doUse(Tile *target) override;
    Tile *getNewLocation(Tile *target) override { return target; }
    // The user must be able to stand on the target.
    vuz::Ref<Entity> getTargetingEntity() override;
};

} // namespace zerel
