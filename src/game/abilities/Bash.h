#pragma once
// The buckler's shove: whatever blocks the affected tiles is knocked force tiles away from the warrior. Upgrades
// widen the area, add force, make the warrior recoil from a blocked shove (newtonian) or leave him shielded
// or invulnerable for a turn. A bash is always spent, even into empty air.

#include "engine/ability/Ability.h"

namespace zerel {

class Locomotion;

class Bash : public Ability {
public:
    static constexpr const char *KEY = "BASH";

    explicit Bash(Entity *buckler);

    bool doUse(Tile *target) override;
    bool doUseOnTile(Tile *tile) override;
    // Where the recoil would leave the user; none without one.
    Tile *getNewLocation(Tile *target) override;
    bool isAffectedBlocked(Tile *target);
    // INVULN for a turn with protects, else SHIELD with shields.
    void giveShielding();

    bool shields = false;
    bool protects = false;
    bool newtonian = false;
    // Tests the tiles of the recoil path.
    vuz::Ref<Locomotion> knockBackLocomotion;
};

} // namespace zerel
