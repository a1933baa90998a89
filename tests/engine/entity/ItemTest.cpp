/*
 * Tests items that can be picked up, worn or consumed, and the ladder that leads off a level.
 * Interactions are activated directly with the thing and the one who uses it, and the outcome is
 * read from the item's owner and tile, the HUD slot, the sounds played and the calls the mode
 * received.
 */
#include "engine/entity/Item.h"

#include <gtest/gtest.h>

#include "engine/component/Body.h"
#include "engine/entity/Ladder.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

using vuz::Ref;

class ItemTest : public ::testing::Test {
protected:
    test::Board board;
};

TEST_F(ItemTest, PickingUp) {
    auto item = vuz::make<Item>();
    // Added before init() to show that init() empties the list: this interaction is gone
    // afterwards and the pickup is left.
    item->interactions.add(vuz::make<Ladder::UseLadder>());
    Item::init(*item, "SPEAR", vuz::Color::WHITE, Item::SlotType::MISC);
    ASSERT_EQ(item->interactions.size, 1); // the pickup alone
    EXPECT_EQ(item->interactions.first(), item->pickup);
    EXPECT_EQ(item->pickup->getName(), "Pickup");
    EXPECT_FALSE(item->pickup->automatic);
    EXPECT_EQ(item->graphic->getTextureString(), "item_spear");
    board.place(item, 4, 5);
    // A monster stepping on it leaves it lying.
    auto demon = board.place(test::monster(), 4, 4);
    // The lying item does not block, so the demon can share its tile. activate() then returns
    // false for the demon.
    ASSERT_TRUE(demon->setTile(board.at(4, 5)));
    EXPECT_FALSE(item->pickup->activate(item.get(), demon.get()));
    EXPECT_EQ(item->tile, board.at(4, 5));
    EXPECT_EQ(board.plays("pickup"), 0);
    // The warrior takes it.
    EXPECT_TRUE(item->pickup->activate(item.get(), board.player.get()));
    EXPECT_EQ(item->getOwner(), board.player.get());
    EXPECT_FALSE(item->hasTile());
    EXPECT_EQ(board.plays("pickup"), 1);
    // Consumed, it leaves its holder and is removed at the turn's end.
    item->consume();
    EXPECT_TRUE(board.player->items.empty());
    EXPECT_TRUE(item->isDead());
}

TEST_F(ItemTest, OnlyHandAndHeadItemsHaveDollArt) {
    auto misc = vuz::make<Item>();
    Item::init(*misc, "HERO", vuz::Color::WHITE, Item::SlotType::MISC);
    misc->restore();
    EXPECT_EQ(misc->dollRegions, nullptr);
    auto hand = vuz::make<Item>();
    Item::init(*hand, "PAIR", vuz::Color::WHITE, Item::SlotType::HAND);
    ASSERT_TRUE(hand->dollRegions);
    test::FakeItemSlot slot;
    // The link is made from both sides: the item's raw pointer lets it flash and empty the slot,
    // and setItem() gives the slot its item.
    hand->slot = &slot;
    slot.setItem(hand);
    hand->flashHudSlot();
    EXPECT_EQ(slot.flashes, 1);
    hand->removeFromSlot();
    EXPECT_EQ(slot.item, nullptr);
}

TEST_F(ItemTest, TheLadderAsksTheMode) {
    auto ladder = board.place(vuz::make<Ladder>(), 4, 6);
    EXPECT_FALSE(ladder->isBlocker());
    EXPECT_TRUE(ladder->body->replacesTerrain());
    EXPECT_EQ(board.at(4, 6)->getExit(), ladder);
    ASSERT_EQ(ladder->interactions.size, 1);
    auto use = ladder->interactions.first();
    EXPECT_TRUE(use->automatic);
    EXPECT_EQ(use->getName(), "Descend");
    // The mode says yes, then no.
    EXPECT_TRUE(use->activate(ladder.get(), board.player.get()));
    EXPECT_EQ(board.plays("descend"), 1);
    // The mode's answer becomes the result of activate(). It is asked again and refuses, so there
    // are two calls on record but one "descend" sound.
    board.mode->leaveLevel = false;
    EXPECT_FALSE(use->activate(ladder.get(), board.player.get()));
    EXPECT_EQ(board.plays("descend"), 1);
    EXPECT_EQ(board.mode->calls, (std::vector<std::string>{"atLevelExit 0", "atLevelExit 0"}));
    // In the current art a locked ladder looks like an open one; its description tells.
    ladder->setLocked(true);
    EXPECT_TRUE(ladder->isLocked());
    EXPECT_EQ(ladder->graphic->getTextureString(), "dung_ladderdown");
    EXPECT_EQ(ladder->getInfo(), "ENTITY_LADDER_ALT_DESC");
    EXPECT_EQ(ladder->getName(), "ENTITY_LADDER_ALT_NAME");
    board.fixture.setSaTiles(false);
    // Set again after the change of art, and the sprite now shows the locked texture. With this
    // art the name stays the plain one even when locked.
    ladder->setLocked(true);
    EXPECT_EQ(ladder->graphic->getTextureString(), "dung_ladderdown_locked");
    EXPECT_EQ(ladder->getName(), "ENTITY_LADDER_NAME");
    ladder->setLocked(false);
    EXPECT_EQ(ladder->getInfo(), "ENTITY_LADDER_DESC");
}

} // namespace
} // namespace zerel
