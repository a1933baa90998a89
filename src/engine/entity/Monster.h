#pragma once
// Marks an entity as a monster: the player's moves, stabs and melee blows strike only monsters, and the board
// counts one when it blocks a tile. The demons extend it.

#include "engine/entity/Entity.h"

namespace zerel {

class Monster : public Entity {
public:
    // Shows the cool-down art while an ability that changes the user's art cools down (the demons' art).
    virtual void setGraphicCooldown(bool) {}
};

} // namespace zerel
