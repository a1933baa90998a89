#pragma once
// The spear's vault: an arc to a tile exactly two tiles away, then two turns of cool-down.

#include "engine/ability/Ability.h"

namespace zerel {

class PoleVolt : public Ability {
public:
    explicit PoleVolt(Item *item);
    bool doUse(Tile *target) override;
};

} // namespace zerel
