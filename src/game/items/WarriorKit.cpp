#include "game/items/WarriorKit.h"

#include "engine/entity/Player.h"
#include "game/items/Boots.h"
#include "game/items/Buckler.h"
#include "game/items/Spear.h"

namespace zerel {

void WarriorKit::give(Player &player) {
    player.spear = Spear::create(&player);
    player.sandals = Boots::create(&player);
    auto buckler = vuz::make<Buckler>();
    buckler->setOwner(&player);
    player.shield = buckler;
}

void WarriorKit::install() {
    Player::giveKit = give;
}

namespace {

// Every warrior of the program gets the kit when a way to play equips him.
const bool installed = (WarriorKit::install(), true);

} // namespace

} // namespace zerel
