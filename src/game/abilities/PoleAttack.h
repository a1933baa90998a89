#pragma once
// A polearm's thrust along a line at one or two tiles.

#include "engine/ability/Ability.h"

namespace zerel {

class PoleAttack : public Ability {
public:
    explicit PoleAttack(Entity *user);

    bool doUseOnTile(Tile *target) override;
};

} // namespace zerel
