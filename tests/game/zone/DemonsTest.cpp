/*
 * Checks the four kinds of demon the zones use, first as they are made and then with a wizard in
 * play. Demons::make gives a demon without a tile, while Demons::create also puts it on the given
 * tile as its blocker. The second test drives the world by turns and frames and reads the
 * warrior's health.
 */
#include "game/zone/Demons.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/ability/Ability.h"
#include "engine/ai/Mind.h"
#include "engine/entity/Monster.h"
#include "engine/tile/Tile.h"
#include "support/game/Board.h"
#include "support/game/DemonPlacements.h"

namespace zerel {
namespace {

using K = Demons::Kind;

TEST(DemonsTest, EachKindMakesItsDemon) {
    test::Board board;
    struct Case {
        K kind;
        const char *key, *attack;
    };
    const Case cases[] = {{K::FOOTMAN, "FOOTMAN", "attack"},
                          {K::ARCHER, "ARCHER", "Shoot"},
                          {K::DEMOLITIONIST, "DEMOLITIONIST", "throw bomb"},
                          {K::WIZARD, "WIZARD", "BEAM"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        auto loose = Demons::make(c.kind);
        EXPECT_EQ(test::kindOf(*loose), c.kind);
        EXPECT_EQ(loose->key, c.key);
        EXPECT_FALSE(loose->hasTile());
        auto placed = Demons::create(c.kind, board.at(4, 5));
        EXPECT_EQ(test::kindOf(*placed), c.kind);
        EXPECT_EQ(placed->mind->abilities.at(0)->key, c.attack);
        EXPECT_EQ(board.at(4, 5)->getBlocker(), placed);
        // Clears the tile, as the next kind is created on the same one.
        placed->free();
    }
}

// A wizard the zones place wakes, then burns the warrior with its beam from the next tile, where an arrow
// cannot strike, and cools down.
TEST(DemonsTest, AWizardBeamsTheWarriorInPlay) {
    test::Board board;
    board.place(board.player, 4, 6);
    auto wizard = Demons::create(K::WIZARD, board.at(4, 5));
    auto &beam = *wizard->mind->abilities.at(0);
    board.world().setState(World::TurnState::WAITING_FOR_PLAYER);
    // Read before any turn passes, so the loss measured is exactly one point over both turns.
    int health = board.player->health->getValue();
    for (int turn = 0; turn < 2; turn++) {
        board.player->setTurnTaken();
        // Each turn is given 40 frames of 0.05, 2.0 in all, to play out before the next one is
        // taken.
        board.frames(40, 0.05f);
    }
    EXPECT_EQ(board.player->health->getValue(), health - 1);
    EXPECT_EQ(board.plays("beam"), 1);
    EXPECT_GT(beam.remainingCooldown, 0);
}

} // namespace
} // namespace zerel
