#pragma once
// A melee weapon blow that only lands on monsters: a bump toward the target, and at its half-way point one hit
// of the weapon's damage type on the monster standing there. The lunge and the warrior's stab build on it.

#include "engine/ability/Ability.h"

namespace zerel {

class WeaponAttack : public Ability {
public:
    WeaponAttack(Entity *owner, DamageType type, AOEType area);

    // The base use; when any affected tile holds a monster, a bump over the affected tiles.
    bool doUse(Tile *target) override;
    // True exactly when a monster blocks the tile.
    bool doUseOnTile(Tile *tile) override;
    void doOnHitEffect(Tile *target) override;
};

} // namespace zerel
