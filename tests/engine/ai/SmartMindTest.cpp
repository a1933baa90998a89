#include "engine/ai/SmartMind.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ability/Ability.h"
#include "engine/ai/Turn.h"
#include "engine/component/Locomotion.h"
#include "engine/tile/Tile.h"
#include "support/game/Board.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {
namespace {

using vuz::Ref;

// A blow at a neighbour that counts as used when a blocker stands there.
class Blow : public Ability {
public:
    explicit Blow(Entity *user) : Ability(user) { targetingType = TargetingType::MELEE; }
    bool doUseOnTile(Tile *tile) override { return tile->isBlocked(); }
};

class SmartMindTest : public ::testing::Test {
protected:
    SmartMindTest() {
        board.place(board.player, 4, 9);
        mind->sleeping = false;
        mind->insanity = 0;
        demon->mind = mind;
    }
    float scoreOf(const Ref<Turn> &turn) { return turn->score; }

    test::Board board;
    Ref<test::TestMonster> demon = board.place(test::monster(), 4, 5);
    Ref<SmartMind> mind = vuz::make<SmartMind>(demon.get(), std::vector<Ref<Ability>>{});
};

// Each weight alone, on a move from (4,5) to (4,6) or on doing nothing.
TEST_F(SmartMindTest, EvaluationByWeight) {
    Tile *here = board.at(4, 5), *step = board.at(4, 6);
    struct Case {
        const char *name;
        std::function<void(SmartMind &)> set;
        bool move;
        float expected;
    } cases[] = {
        {"doing nothing is lazy", [](SmartMind &) {}, false, -0.2f},
        {"a step costs a tenth", [](SmartMind &) {}, true, -0.1f},
        {"two off the preferred range", [](SmartMind &m) { m.preferedRange = 3; }, true, -0.1f - 2 * 0.4f},
        {"at the preferred range",
         [](SmartMind &m) {
             m.preferedRange = 5;
             m.atRangeBonus = 1;
         },
         true, -0.1f + 1},
        {"cowardice times the distance map", [](SmartMind &m) { m.cowardice = -1; }, true, -0.1f - 4},
        {"far from home",
         [&](SmartMind &m) {
             m.home = board.at(4, 2);
             m.guardHome = 2;
         },
         true, -0.1f - 2 * (4.0f / 3) * (4.0f / 3)},
        {"far from the leader",
         [&](SmartMind &m) {
             m.leader = board.place(test::monster("LEADER"), 4, 9 - 1);
             m.followLeader = 1;
         },
         true, -0.1f - 1 * 1.0f},
    };
    step->playerRange = 5;
    step->setDijDist(4, false);
    here->playerRange = 4;
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = vuz::make<SmartMind>(demon.get(), std::vector<Ref<Ability>>{});
        fresh->insanity = 0;
        c.set(*fresh);
        auto turn = c.move ? vuz::make<Turn>(*fresh, step) : vuz::make<Turn>(*fresh);
        EXPECT_FLOAT_EQ(turn->score, c.expected);
        fresh->free();
    }
    // A step onto a tile holding a non-blocking entity is avoided.
    board.place(vuz::make<Entity>(), 4, 6);
    EXPECT_FLOAT_EQ(vuz::make<Turn>(*mind, step)->score, -0.1f - 0.6f);
    // Each ability that could reach the warrior from the tile adds its bonus.
    board.place(board.player, 4, 7);
    mind->abilities = {vuz::make<Blow>(demon.get()), vuz::make<Blow>(demon.get())};
    EXPECT_FLOAT_EQ(vuz::make<Turn>(*mind, step)->score, -0.1f - 0.6f + 2 * 1.5f);
    // A use adds the ability's own score: one enemy hit is worth 4.
    auto use = vuz::make<Turn>(*mind, mind->abilities[0], board.at(4, 6));
    EXPECT_EQ(use->newLocation, nullptr);
    EXPECT_FLOAT_EQ(use->score, -1.0f); // only a neutral entity stands there; scored from where it stands
}

TEST_F(SmartMindTest, OneDrawPerCandidateInConstructionOrder) {
    mind->insanity = 0.001f;
    mind->abilities = {vuz::make<Blow>(demon.get())};
    vuz::MathUtils::random_().setSeed(77);
    vuz::RandomXS128 twin(77);
    mind->planTurn();
    // Doing nothing, six steps, six blows: thirteen candidates, thirteen draws.
    ASSERT_EQ(mind->possibleTurns.size, 13);
    std::vector<float> draws;
    for (int i = 0; i < 13; i++)
        draws.push_back(twin.nextFloat());
    EXPECT_EQ(vuz::MathUtils::random_().nextLong(), twin.nextLong());
    // The do-nothing candidate was made first and took the first draw.
    for (int i = 0; i < mind->possibleTurns.size; i++) {
        auto &turn = mind->possibleTurns.items[i];
        if (turn->type == Turn::TurnType::DO_NOTHING) {
            EXPECT_FLOAT_EQ(turn->score, -0.2f + 0.001f * draws[0]);
        }
    }
    // Best first.
    for (int i = 1; i < mind->possibleTurns.size; i++)
        EXPECT_GE(mind->possibleTurns.items[i - 1]->score, mind->possibleTurns.items[i]->score);
}

TEST_F(SmartMindTest, EqualScoresKeepTheirOrderAndNaNComparesEqual) {
    auto a = vuz::make<Turn>(*mind, board.at(4, 6)), b = vuz::make<Turn>(*mind, board.at(4, 4));
    EXPECT_EQ(a->compareTo(*b), 0);
    a->score = 1;
    EXPECT_EQ(a->compareTo(*b), -1);
    EXPECT_EQ(b->compareTo(*a), 1);
    a->score = NAN;
    EXPECT_EQ(a->compareTo(*b), 0);
    EXPECT_EQ(b->toString().rfind("MOVE ability = null target = null new location = Tile(4,4)", 0), 0u);
    mind->planTurn();
    // Steps of equal score stay in neighbour order behind the best.
    std::vector<Tile *> steps;
    for (int i = 0; i < mind->possibleTurns.size; i++)
        if (mind->possibleTurns.items[i]->type == Turn::TurnType::MOVE)
            steps.push_back(mind->possibleTurns.items[i]->newLocation);
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0], board.at(4, 6));
    EXPECT_EQ(steps[5], board.at(3, 5));
}

TEST_F(SmartMindTest, ActingInPlaceComesBeforeMoving) {
    // The mover's best turn is a step; the striker's best is its blow at the warrior.
    board.place(board.player, 2, 4);
    auto striker = board.place(test::monster("STRIKER"), 2, 5);
    auto strikerMind = vuz::make<SmartMind>(striker.get(), std::vector<Ref<Ability>>{vuz::make<Blow>(striker.get())});
    strikerMind->sleeping = false;
    strikerMind->insanity = 0;
    striker->mind = strikerMind;
    mind->cowardice = -1;
    board.at(4, 6)->setDijDist(1, false);
    for (auto &tile : board.at(4, 5)->getNeighbours())
        if (tile.get() != board.at(4, 6)) tile->setDijDist(5, false);
    board.at(4, 5)->setDijDist(5, false);
    mind->planTurn();
    strikerMind->planTurn();
    EXPECT_FALSE(mind->executeTurn(1, false));
    EXPECT_EQ(board.where(*demon), "(4,5)"); // a mover waits in the first phase
    EXPECT_FALSE(strikerMind->executeTurn(1, false));
    EXPECT_TRUE(strikerMind->turnTaken); // the striker struck in place
    EXPECT_TRUE(striker->delayTween);
    EXPECT_FALSE(mind->executeTurn(2, false));
    EXPECT_EQ(board.where(*demon), "(4,6)");
    // A fast mover earns a bonus turn with its move, but not from a bonus turn.
    mind->fastMover = true;
    mind->planTurn();
    board.at(4, 7)->setDijDist(0, false);
    mind->planTurn();
    EXPECT_TRUE(mind->executeTurn(2, false));
    mind->planTurn();
    EXPECT_FALSE(mind->executeTurn(2, true));
}

TEST_F(SmartMindTest, AFailedMoveFallsBackToTheNextCandidate) {
    mind->cowardice = -1;
    board.at(4, 6)->setDijDist(0, false);
    mind->planTurn();
    ASSERT_EQ(mind->possibleTurns.first()->newLocation, board.at(4, 6));
    // Another monster takes the tile first.
    board.place(test::monster("OTHER"), 4, 6);
    mind->executeTurn(2, false);
    EXPECT_TRUE(mind->turnTaken);
    EXPECT_NE(board.where(*demon), "(4,6)");
}

TEST_F(SmartMindTest, SkipRules) {
    auto blow = vuz::make<Blow>(demon.get());
    blow->maxCooldown = 3;
    blow->remainingCooldown = 2;
    mind->abilities = {blow};
    // Asleep and seen: wakes, stops the warrior's queued moves, does not act.
    mind->sleeping = true;
    board.world().interruptQueue = false;
    mind->planTurn();
    EXPECT_FALSE(mind->sleeping);
    EXPECT_TRUE(mind->turnTaken);
    EXPECT_TRUE(board.world().interruptQueue);
    EXPECT_EQ(mind->possibleTurns.size, 0);
    // Interrupted: one skip.
    demon->interrupt();
    mind->planTurn();
    EXPECT_TRUE(mind->turnTaken);
    mind->planTurn();
    EXPECT_FALSE(mind->turnTaken);
    // Stunned: no plan and no cool-down; sleeping: no plan, but the cool-down steps.
    demon->stun();
    mind->planTurn();
    EXPECT_TRUE(mind->turnTaken);
    mind->onTurnComplete();
    EXPECT_EQ(blow->remainingCooldown, 2);
    demon->removeStatus(Status::Type::STUNNED);
    demon->addStatus(Status::Type::SLEEPING);
    mind->planTurn();
    EXPECT_TRUE(mind->turnTaken);
    mind->onTurnComplete();
    EXPECT_EQ(blow->remainingCooldown, 1);
    // A dead owner does not act.
    demon->removeStatus(Status::Type::SLEEPING);
    mind->planTurn();
    demon->setDead();
    EXPECT_FALSE(mind->executeTurn(2, false));
    EXPECT_EQ(board.where(*demon), "(4,5)");
}

TEST_F(SmartMindTest, ConditionalMindFiresSelfTargetingAbilities) {
    class Cry : public Ability {
    public:
        explicit Cry(Entity *user) : Ability(user) { targetingType = TargetingType::SELF; }
        bool doUseOnTile(Tile *) override {
            cries++;
            return true;
        }
        float getScore(Tile *) override { return 1; }
        int cries = 0;
    };
    auto conditional = vuz::make<ConditionalMind>(demon.get());
    auto cry = vuz::make<Cry>(demon.get());
    conditional->abilities = {cry, cry};
    conditional->sleeping = false;
    conditional->planTurn();
    conditional->executeTurn(1, false);
    EXPECT_EQ(cry->cries, 1); // it took the turn: the list stops
    EXPECT_TRUE(conditional->turnTaken);
}

} // namespace
} // namespace zerel
