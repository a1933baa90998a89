#pragma once
// A step toward a tile two away and a feint at it from there: the blow itself carries no hit.

#include "engine/ability/Ability.h"

namespace zerel {

class MoveAttack : public Ability {
public:
    explicit MoveAttack(Entity *user);

    // As the double move's: the user could stand and move on the tile.
    virtual bool canPathTo(Tile *tile);
    bool doUse(Tile *target) override;

    // Supplies the damage type only.
    vuz::Ref<Ability> attack;
};

} // namespace zerel
