#include "support/game/Kit.h"

#include "engine/HUD/Resource.h"
#include "engine/ai/SmartMind.h"
#include "engine/tile/Tile.h"
#include "game/items/Boots.h"
#include "game/items/Buckler.h"
#include "game/items/Spear.h"

namespace zerel::test {

Kit::Kit(Board &board) : energy(vuz::make<Resource>("energy", 100, 100, vuz::Color::YELLOW)) {
    Player *player = board.player.get();
    spear = Spear::create(player);
    boots = Boots::create(player);
    boots->resource = energy;
    buckler = vuz::make<Buckler>();
    buckler->setOwner(player);
    player->spear = spear;
    player->sandals = boots;
    player->shield = buckler;
}

vuz::Ref<TestMonster> demonAt(Tile *tile, const std::string &key) {
    auto demon = monster(key);
    demon->mind = vuz::make<SmartMind>(demon.get(), std::vector<vuz::Ref<Ability>>{});
    demon->setAndMoveToTile(tile);
    return demon;
}

Tile *along(Tile *from, int dir, int steps) {
    for (int i = 0; i < steps && from; i++)
        from = from->getTileInDir(dir).get();
    return from;
}

} // namespace zerel::test
