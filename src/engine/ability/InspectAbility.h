#pragma once
// The player's free action of looking at a tile: any tile up to 13 away, no confirmation, no turn taken.

#include "engine/ability/Ability.h"

namespace zerel {

class InspectAbility : public Ability {
public:
    static constexpr const char *KEY = "INSPECT";

    InspectAbility() = default;
    explicit InspectAbility(Entity *user);
    // Shows the inspection menu of what stands there.
    bool doUseOnTile(Tile *tile) override;
};

} // namespace zerel
