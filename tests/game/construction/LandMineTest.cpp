/*
 * Builds a mine and two towers and checks when and on whom they can act. The mine is driven by
 * finaliseTurn: ending a turn with its tile empty leaves it in place, ending one with a monster on
 * it kills the monster and removes the mine. The towers are read through their mind, which holds
 * one ability each. A small Create subclass supplies the mine for the building test.
 */
#include "game/construction/LandMine.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/ai/SmartMind.h"
#include "engine/common/C.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Create.h"
#include "game/construction/ArrowTower.h"
#include "game/construction/BeamTower.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

// Lays mines: the one kind of construction these tests build.
class LayMine : public Create {
public:
    using Create::Create;
    // LandMine::create itself puts the mine on the tile it is given, as the first test below
    // relies on.
    vuz::Ref<Entity> construct(Tile *target) override { return LandMine::create(target); }
};

// The mine waits while nothing stands on it and goes off at the end of the first turn, the player's or the
// monsters', in which something does.
TEST(LandMineTest, GoesOffUnderWhateverStandsOnIt) {
    for (bool playerTurn : {true, false}) {
        SCOPED_TRACE(playerTurn ? "player's turn" : "monsters' turn");
        // A fresh board for each side, with false as the second argument for the legacy art, whose
        // marks the last check looks for.
        test::Board board{nullptr, false};
        auto mine = LandMine::create(board.at(4, 5));
        board.player->setAndMoveToTile(board.at(4, 6));
        EXPECT_EQ(mine->key, "mine");
        EXPECT_EQ(mine->graphic->textureString, "dung_mine");
        EXPECT_EQ(mine->graphic->baseColor, C::hColor(0));
        EXPECT_FALSE(mine->isBlocker());
        // The warrior on the neighbouring tile must not set the mine off.
        board.world().finaliseTurn(playerTurn);
        EXPECT_TRUE(mine->hasTile());
        auto victim = board.place(test::monster(), 4, 5);
        board.world().finaliseTurn(playerTurn);
        EXPECT_TRUE(victim->isDead());
        EXPECT_FALSE(mine->hasTile());
        EXPECT_EQ(board.player->health->getValue(), 2);
        EXPECT_TRUE(board.at(4, 4)->hasEffect()); // the legacy art's fire marks
    }
}

TEST(LandMineTest, ACreateAbilityBuildsOnANeighbour) {
    test::Board board;
    auto builder = board.place(test::monster("USER"), 4, 5);
    auto lay = vuz::make<LayMine>(builder.get(), "mine");
    EXPECT_EQ(lay->key, "mine");
    // The six tiles around the builder at (4,5).
    EXPECT_EQ(lay->getTargetableTiles().size(), 6u);
    ASSERT_TRUE(lay->useOnTile(builder.get(), board.at(4, 6)));
    ASSERT_EQ(board.at(4, 6)->getEntities().size(), 1u);
    EXPECT_TRUE(dynamic_cast<LandMine *>(board.at(4, 6)->getEntities()[0].get()));
}

TEST(LandMineTest, TheArrowTowerShootsOnlyItsNeighbours) {
    test::Board board;
    auto tower = ArrowTower::create(board.at(4, 5));
    EXPECT_EQ(tower->key, "tower");
    EXPECT_EQ(tower->graphic->textureString, "dung_tower");
    EXPECT_EQ(tower->alignment, Entity::ALIGNMENT_ALLY);
    EXPECT_TRUE(tower->isBlocker());
    // A knock from the tile next to it must not move the tower.
    tower->knockAwayfrom(board.player.get(), board.at(4, 4), 2);
    EXPECT_EQ(board.where(*tower), "(4,5)");
    ASSERT_EQ(tower->mind->abilities.size(), 1u);
    auto &shoot = *tower->mind->abilities[0];
    EXPECT_EQ(shoot.key, "Shoot");
    EXPECT_EQ(shoot.getTargetableTiles().size(), 6u);
}

TEST(LandMineTest, TheBeamTowerCastsTheBeam) {
    test::Board board;
    auto tower = BeamTower::create(board.at(4, 5));
    EXPECT_EQ(tower->key, "tower");
    EXPECT_EQ(tower->alignment, Entity::ALIGNMENT_ALLY);
    EXPECT_TRUE(tower->isBlocker());
    ASSERT_EQ(tower->mind->abilities.size(), 1u);
    EXPECT_EQ(tower->mind->abilities[0]->key, "BEAM");
}

} // namespace
} // namespace zerel
