/*
 * Uses two carried items and checks when each is spent. Both go through the item's consume_
 * ability: a refused use returns false and leaves the item with its owner, an accepted one marks
 * it dead. The orb is refused at full health, the bomb on a tile held by a monster.
 */
#include "game/consumables/HealthOrb.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "game/consumables/BombItem.h"
#include "game/features/Bomb.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

TEST(HealthOrbTest, NotDrunkAtFullHealth) {
    test::Board board;
    board.player->setAndMoveToTile(board.at(4, 5));
    auto orb = HealthOrb::create(board.player.get());
    EXPECT_EQ(orb->key, "health orb");
    EXPECT_EQ(orb->graphic->textureString, "item_health_orb");
    EXPECT_EQ(orb->slotType, Item::SlotType::BAG);
    EXPECT_EQ(orb->abilities, (std::vector<vuz::Ref<Ability>>{orb->consume_, orb->drop}));
    EXPECT_FALSE(orb->consume_->useOnTile(board.player.get(), board.at(4, 5)));
    EXPECT_EQ(orb->getOwner(), board.player.get());
    EXPECT_FALSE(orb->isDead());
    // From 1 health the orb adds 2, giving 3. The refused try above left it whole, so the same orb
    // can be used here.
    board.player->health->setValue(1);
    ASSERT_TRUE(orb->consume_->useOnTile(board.player.get(), board.at(4, 5)));
    EXPECT_EQ(board.player->health->getValue(), 3);
    EXPECT_EQ(orb->getOwner(), nullptr);
    EXPECT_TRUE(orb->isDead());
}

TEST(HealthOrbTest, ALobbedBombLandsLitAndIsUsedUp) {
    test::Board board;
    board.player->setAndMoveToTile(board.at(4, 5));
    auto carried = BombItem::create(board.player.get());
    EXPECT_EQ(carried->key, "bomb");
    EXPECT_EQ(carried->graphic->textureString, "item_bomb");
    board.place(test::monster(), 4, 7);
    EXPECT_FALSE(carried->consume_->useOnTile(board.player.get(), board.at(4, 7)));
    EXPECT_EQ(carried->getOwner(), board.player.get());
    ASSERT_TRUE(carried->consume_->useOnTile(board.player.get(), board.at(4, 8)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Bomb>(board.at(4, 8)->getBlocker()));
    EXPECT_TRUE(carried->isDead());
    // Ending the player's turn once is enough for the bomb to go off and free its tile.
    board.world().finaliseTurn(true);
    EXPECT_FALSE(board.at(4, 8)->isBlocked());
    EXPECT_EQ(board.plays("explosion"), 1);
}

} // namespace
} // namespace zerel
