#pragma once
// The demolitionist's throw: a lit bomb lobbed onto a tile up to three away, where it lies until the end of
// the warrior's next turn. The area shown is the blast the bomb will cover.

#include "engine/ability/Ability.h"

namespace zerel {

class ShootBomb : public Ability {
public:
    explicit ShootBomb(Entity *user);

    // A bomb that cannot be placed on the target is freed and the throw fails.
    bool doUse(Tile *target) override;
};

} // namespace zerel
