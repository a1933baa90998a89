/*
 * Runs a lit bomb that explodes on its own tile when the player's turn ends. checkTurnComplete
 * relies on the explosion that constructed() makes.
 */
#include "game/features/Bomb.h"

#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/component/Body.h"
#include "engine/component/Locomotion.h"
#include "engine/graphics/TileSprite.h"
#include "game/abilities/Explode.h"

namespace zerel {

Bomb::Bomb() {
    graphic->set(std::string("proj_bomb"), C::hColor(0));
    key = "BOMB";
}

void Bomb::constructed() {
    Entity::constructed();
    body = vuz::make<HumanBody>(this, true, true);
    explode = vuz::make<Explode>(this);
    locomotion = vuz::make<BirdLocomotion>(this);
}

bool Bomb::checkTurnComplete(bool playerTurn) {
    Entity::checkTurnComplete(playerTurn);
    // The base's turn handling runs for both sides, but only the player's turn goes on to the
    // explosion.
    if (!playerTurn) return false;
    return explode->useSelfTargeting(this);
}

void Bomb::knockAwayfrom(Entity *attacker, Tile *from, int32_t distance) {
    L::debug(this, "creator is now " + (attacker ? attacker->toString() : std::string("null")));
    // Whoever knocks the bomb away becomes its creator, and a null attacker leaves it with none.
    // This is set before the base call, so the new creator already stands while the knock is
    // carried out.
    creator = attacker ? attacker->self() : vuz::Ref<Entity>();
    Entity::knockAwayfrom(attacker, from, distance);
}

} // namespace zerel
