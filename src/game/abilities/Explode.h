#pragma once
// A bomb's (or a mine's) blast: self-targeted on its own tile, one point of damage to everything there and on
// the six neighbours, after which the exploding entity is gone.

#include "engine/ability/Ability.h"

namespace zerel {

class Explode : public Ability {
public:
    explicit Explode(Entity *bomb);

    bool doUse(Tile *target) override;
};

} // namespace zerel
