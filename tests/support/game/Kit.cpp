/*
 * Equips a board's warrior and offers helpers to place a monster and to step across tiles.
 */
#include "support/game/Kit.h"

#include "engine/ai/SmartMind.h"
#include "engine/tile/Tile.h"
#include "game/items/Boots.h"
#include "game/items/Buckler.h"
#include "game/items/Spear.h"
#include "game/items/WarriorKit.h"

namespace zerel::test {

Kit::Kit(Board &board) {
    Player &player = *board.player;
    WarriorKit::give(player);
    // These share the player's own objects. The casts are unchecked, so they rely on the types
    // WarriorKit::give hands out.
    spear = std::static_pointer_cast<Spear>(player.spear);
    boots = std::static_pointer_cast<Boots>(player.sandals);
    buckler = std::static_pointer_cast<Buckler>(player.shield);
    energy = player.energy;
}

vuz::Ref<TestMonster> demonAt(Tile *tile, const std::string &key) {
    auto demon = monster(key);
    demon->mind = vuz::make<SmartMind>(demon.get(), std::vector<vuz::Ref<Ability>>{});
    demon->setAndMoveToTile(tile);
    return demon;
}

// Zero steps give the starting tile, and a null start or a missing neighbour gives null.
Tile *along(Tile *from, int dir, int steps) {
    for (int i = 0; i < steps && from; i++)
        from = from->getTileInDir(dir).get();
    return from;
}

} // namespace zerel::test
