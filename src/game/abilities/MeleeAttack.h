#pragma once
// A monster's blow at a neighbouring blocker: a bump toward it, then one point of damage when the bump lands.

#include "engine/ability/Ability.h"

namespace zerel {

class MeleeAttack : public Ability {
public:
    explicit MeleeAttack(Entity *user);

    // Fails without a blocker on the tile.
    bool doUseOnTile(Tile *target) override;
    void doOnHitEffect(Tile *target) override;
    using Ability::doOnHitEffect;
};

} // namespace zerel
