/*
 * Checks three moving abilities: a move of two steps, a half step with a lunge, and an instant
 * jump. A monster at (4,5) calls useOnTile, whose result tells whether the move was accepted, and
 * the test then compares the tile it stands on, before or after finaliseTurn. The two-step rules
 * run as a table with a fresh board per case, since blockers and a moved user would spoil the next
 * case. The other tests share one fixture.
 */
#include "game/abilities/DoubleMove.h"

#include <gtest/gtest.h>

#include "engine/PathFinder.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/LevelLayout.h"
#include "game/abilities/Blink.h"
#include "game/abilities/MoveAttack.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

using vuz::Ref;

// The moving abilities of the further monsters: two steps at once, a step and a feint, and the blink.
class DoubleMoveTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and the board is given this layout's raw
    // pointer, so the layout has to stand above it.
    Ref<LevelLayout> lava = LevelLayout::create911({"       ", "        ", "         ", "          ", "           ",
                                                    "     ~    ", "         ", "        ", "       "});
    test::Board board{lava.get()};
    Ref<test::TestMonster> user = board.place(test::monster("USER"), 4, 5);
    // Ending a turn starts the warrior's, which needs him on the board.
    Ref<test::TestPlayer> warrior = board.place(board.player, 4, 1);

    void settle() { board.world().finaliseTurn(false); }
};

// Blockers are placed on the target or on the first or second of the tiles half way to it.
TEST(DoubleMoveRules, TwoStepsThroughAFreeMiddle) {
    // TARGET is negative because the other two values serve directly as indexes into the list of
    // tiles between mover and target.
    enum Block { TARGET = -1, FIRST = 0, SECOND = 1 };
    struct Case {
        const char *name;
        // Negative coordinates make the test search for a target off the straight lines itself.
        int r, s;
        std::vector<int> blocked;
        bool moves;
    } cases[] = {
        {"straight", 4, 3, {}, true},
        {"straight, middle blocked", 4, 3, {FIRST}, false},
        {"target blocked", 4, 3, {TARGET}, false},
        {"between two lines, one middle free", -1, -1, {FIRST}, true},
        {"between two lines, both middles blocked", -1, -1, {FIRST, SECOND}, false},
        {"onto lava", 4, 7, {}, false},
    };
    // The lava lies at (4,7), two tiles from the mover with a free tile between, so the last case
    // fails because of where it would land.
    auto lava = LevelLayout::create911({"       ", "        ", "         ", "          ", "       ~   ", "          ",
                                        "         ", "        ", "       "});
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::Board board{lava.get()};
        auto mover = board.place(test::monster("USER"), 4, 5);
        board.place(board.player, 4, 1);
        Tile *target = c.r >= 0 ? board.at(c.r, c.s) : nullptr;
        // Off the six lines: the first tile two away with two tiles half way.
        for (auto &tile : Level::sortedTileList())
            if (!target && tile->getRange(mover->getTile()) == 2 &&
                PathFinder::INSTANCE().getTilesBetween(*mover->getTile(), *tile).size() == 2)
                target = tile.get();
        ASSERT_TRUE(target);
        auto between = PathFinder::INSTANCE().getTilesBetween(*mover->getTile(), *target);
        ASSERT_EQ(target->getRange(mover->getTile()), 2);
        // A target on a line has one tile half way, one off the lines has two. Checking this first
        // keeps FIRST and SECOND valid as indexes below.
        ASSERT_EQ(between.size(), c.r >= 0 ? 1u : 2u);
        for (int which : c.blocked) {
            Tile *t = which == TARGET ? target : between.at(static_cast<size_t>(which)).get();
            board.place(test::monster(), t->r, t->s);
        }
        auto move = vuz::make<DoubleMove>(mover.get());
        EXPECT_EQ(move->useOnTile(mover.get(), target), c.moves);
        board.world().finaliseTurn(false);
        // The off-line target has no coordinates in the table, so the expected text is taken from
        // whoever stands on the target after the turn; the next check ties that entity to the
        // mover.
        EXPECT_EQ(board.where(*mover), c.moves ? board.where(*target->getEntities().front()) : "(4,5)");
        if (c.moves) {
            EXPECT_EQ(mover->getTile(), target);
        }
    }
}

TEST_F(DoubleMoveTest, SettingsOfTheMovingAbilities) {
    auto move = vuz::make<DoubleMove>(user.get());
    EXPECT_EQ(move->key, "Double Move");
    EXPECT_EQ(move->targetingType, Ability::TargetingType::LOS);
    EXPECT_EQ(move->minRange, 2);
    EXPECT_EQ(move->maxRange, 2);
    EXPECT_EQ(move->getScore(board.at(4, 7)), 0.0f);
    EXPECT_EQ(move->getNewLocation(board.at(4, 7)), board.at(4, 7));
    EXPECT_EQ(move->getTargetingEntity(), user);
    auto feint = vuz::make<MoveAttack>(user.get());
    EXPECT_EQ(feint->key, "move+attack");
    EXPECT_EQ(feint->damageType, DamageType::RAW);
    EXPECT_EQ(feint->attack->user, user.get());
    auto blink = vuz::make<Blink>(user.get());
    EXPECT_EQ(blink->key, "Blink");
    EXPECT_EQ(blink->damageType, DamageType::ARCANE);
    EXPECT_EQ(blink->resourceCost, 75);
    EXPECT_EQ(blink->getTargetingEntity(), user);
    EXPECT_EQ(blink->getNewLocation(board.at(4, 8)), board.at(4, 8));
}

// The feint steps half way and lunges at the target without touching it.
TEST_F(DoubleMoveTest, AMoveAndFeintStopsHalfWay) {
    auto target = board.place(test::monster(), 4, 7);
    auto feint = vuz::make<MoveAttack>(user.get());
    ASSERT_TRUE(feint->useOnTile(user.get(), board.at(4, 7)));
    EXPECT_EQ(board.where(*user), "(4,6)");
    EXPECT_TRUE(user->isTweening());
    EXPECT_EQ(user->tweenQueue.size(), 1u);
    EXPECT_EQ(user->tweenQueue.front().type, Tween::TweenType::BUMP);
    settle();
    EXPECT_FALSE(target->isDead());
    EXPECT_EQ(board.where(*user), "(4,6)");
    // The user is now at (4,6). The first monster at (4,7) and this one at (4,8) fill both tiles
    // on the way to (4,9), so the feint has to be refused.
    board.place(test::monster(), 4, 8);
    EXPECT_FALSE(feint->useOnTile(user.get(), board.at(4, 9))); // nowhere to step
}

TEST_F(DoubleMoveTest, ABlinkLandsAtOnceOnAFreeTile) {
    auto blink = vuz::make<Blink>(user.get());
    ASSERT_TRUE(blink->useOnTile(user.get(), board.at(4, 8)));
    EXPECT_EQ(board.where(*user), "(4,8)");
    // Unlike the feint, the blink leaves no tween running, so its end position needs no settling.
    EXPECT_FALSE(user->isTweening());
    EXPECT_TRUE(board.at(4, 8)->hasEffect()); // the arcane mark
    board.place(test::monster(), 4, 6);
    EXPECT_FALSE(blink->useOnTile(user.get(), board.at(4, 6)));
    EXPECT_EQ(board.where(*user), "(4,8)");
}

} // namespace
} // namespace zerel
