#pragma once
// Every item's drop action: the item is laid on its holder's tile.

#include "engine/ability/Ability.h"

namespace zerel {

class Drop : public Ability {
public:
    explicit Drop(Item *item);
    // False when the item cannot lie on the user's tile.
    bool doUse(Tile *target) override;
};

} // namespace zerel
