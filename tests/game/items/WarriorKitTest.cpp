#include "game/items/WarriorKit.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/entity/Player.h"
#include "game/abilities/Leap.h"
#include "game/items/Boots.h"
#include "game/items/Buckler.h"
#include "game/items/Spear.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

// Installed as the program starts: a way to play that equips its warrior hands him the spear, the sandals
// (bound to his energy) and the buckler, and the HUD is told of his new inventory.
TEST(WarriorKitTest, EveryEquippedWarriorGetsTheKit) {
    test::Board board;
    auto &warrior = *board.player;
    board.place(board.player, 4, 5);
    ASSERT_TRUE(Player::giveKit);
    warrior.tavrinoify();
    auto spear = std::dynamic_pointer_cast<Spear>(warrior.spear);
    auto boots = std::dynamic_pointer_cast<Boots>(warrior.sandals);
    auto buckler = std::dynamic_pointer_cast<Buckler>(warrior.shield);
    ASSERT_TRUE(spear && boots && buckler);
    for (Item *item :
         {static_cast<Item *>(spear.get()), static_cast<Item *>(boots.get()), static_cast<Item *>(buckler.get())})
        EXPECT_EQ(item->getOwner(), &warrior);
    EXPECT_TRUE(warrior.hasSpear());
    EXPECT_EQ(boots->resource, warrior.energy);
    EXPECT_TRUE(boots->leap->isUsable());
    auto &calls = board.hud.calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "updateInventory"), calls.end());
}

} // namespace
} // namespace zerel
