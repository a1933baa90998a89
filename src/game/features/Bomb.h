#pragma once
// A lit bomb lying on a tile: it blocks the tile, can be knocked about (whoever knocks it is credited with
// its kills), and explodes at the end of the warrior's next turn. A blocking bomb does not stop a beam.

#include "engine/entity/Entity.h"

namespace zerel {

class Bomb : public Entity {
public:
    Bomb();
    void constructed() override;

    // At the end of a player's turn the bomb goes off.
    bool checkTurnComplete(bool playerTurn) override;
    // Tapping a bomb shows its blast.
    vuz::Ref<Ability> getTargetingAbility() override { return explode; }
    // Only marks it dead: a bomb credits nobody with its own end.
    void setDead() override { dead = true; }
    void knockAwayfrom(Entity *attacker, Tile *from, int32_t distance) override;

    vuz::Ref<Ability> explode;
};

} // namespace zerel
