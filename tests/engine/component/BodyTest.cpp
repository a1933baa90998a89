/*
 * Drives knocks on a small hex board and checks who moves, who dies and which game-mode callbacks
 * fire. A knock pushes a body directly away from a source tile for a number of tiles; a body in
 * the way is shoved on first, slides to one side if the tile ahead is blocked, or is crushed if it
 * cannot leave. Walls and lava come from strings given to layout(), and the board's mode records
 * the callbacks in order. The last tests cover immovable bodies and the steps that different
 * locomotions offer.
 */
#include "engine/component/Body.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/entity/AnimatedEffect.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/LevelLayout.h"
#include "support/game/Board.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {
namespace {

using vuz::Ref;

// Column 4 is cells (4,0)..(4,10) with the character index equal to s; columns 3 and 5 likewise (0..9).
Ref<LevelLayout> layout(const std::string &c3, const std::string &c4, const std::string &c5) {
    // Only the three middle columns vary; the rest is open floor. They take 10, 11 and 10
    // characters, with # for a wall and ~ for lava.
    return LevelLayout::create911({"       ", "        ", "         ", c3, c4, c5, "         ", "        ", "       "});
}

const std::string OPEN3 = "          ", OPEN4 = "           ";

// Combo notices are dropped so the tests can compare the remaining callbacks exactly and in order.
std::vector<std::string> knocksOf(const test::Board &board) {
    std::vector<std::string> out;
    for (auto &call : board.mode->calls)
        if (call != "onComboKnock") out.push_back(call);
    return out;
}

TEST(BodyTest, AMonsterKnockedIntoAWallLosesAPointAndStays) {
    auto rock = layout(OPEN3, "       #   ", OPEN3);
    test::Board board(rock.get());
    // The wall is at (4,7), so a push from (4,5) drives the demon at (4,6) straight into it and
    // its health goes from 3 to 2.
    auto demon = board.place(test::monster(), 4, 6);
    demon->mortality = vuz::make<HitPointMortality>(demon.get(), 3);
    auto hitter = board.place(test::monster("HITTER"), 4, 5);
    demon->knockAwayfrom(hitter.get(), board.at(4, 5), 1);
    EXPECT_EQ(std::static_pointer_cast<HitPointMortality>(demon->mortality)->health->getValue(), 2);
    EXPECT_EQ(board.where(*demon), "(4,6)");
    EXPECT_EQ(demon->getAttacker(), hitter.get());
    EXPECT_EQ(knocksOf(board), std::vector<std::string>{"onMonsterCrushed"});
    // The warrior loses nothing to a wall.
    demon->free();
    board.place(board.player, 4, 6);
    board.player->knockAwayfrom(hitter.get(), board.at(4, 5), 1);
    EXPECT_EQ(board.player->health->getValue(), 3);
    EXPECT_EQ(board.where(*board.player), "(4,6)");
}

TEST(BodyTest, AKnockShovesTheNextBodyOnAndMovesIntoItsTile) {
    test::Board board;
    auto a = board.place(test::monster("A"), 4, 4);
    auto b = board.place(test::monster("B"), 4, 5);
    // A is pushed from (4,3) towards (4,5), where B stands. B has to go on to (4,6), or A would
    // have no free tile to enter.
    a->knockAwayfrom(board.player.get(), board.at(4, 3), 1);
    EXPECT_EQ(board.where(*a), "(4,5)");
    EXPECT_EQ(board.where(*b), "(4,6)");
    // The hitter of A is credited for B as well, though A struck it; the flag marks the blow as
    // passed on.
    EXPECT_EQ(b->getAttacker(), board.player.get());
    EXPECT_TRUE(b->indirectAttacker);
    EXPECT_EQ(board.mode->calls, std::vector<std::string>{"onComboKnock"});
}

TEST(BodyTest, ABodyThatCannotMoveOnIsCrushed) {
    // Walls at (3,6), (4,7) and (5,6) close the three tiles ahead of (4,6), so B can go neither on
    // nor aside.
    auto pocket = layout("      #   ", "       #   ", "      #   ");
    test::Board board(pocket.get());
    auto a = board.place(test::monster("A"), 4, 5);
    auto b = board.place(test::monster("B"), 4, 6);
    a->knockAwayfrom(board.player.get(), board.at(4, 4), 1);
    EXPECT_TRUE(b->isDead());
    // The crushed body must give up its tile, since A moves into it in the same knock.
    EXPECT_FALSE(b->hasTile());
    EXPECT_EQ(board.where(*a), "(4,6)");
    EXPECT_EQ(knocksOf(board), (std::vector<std::string>{"onEntityDead B", "onMonsterCrushed"}));
}

TEST(BodyTest, APushedBodySlidesAsideWithOneDraw) {
    auto wall = layout(OPEN3, "       #   ", OPEN3);
    for (long seed : {1L, 2L, 3L, 4L}) {
        SCOPED_TRACE(seed);
        test::Board board(wall.get());
        auto a = board.place(test::monster("A"), 4, 5);
        auto b = board.place(test::monster("B"), 4, 6);
        // Seeded after the board is set up, so that the twin and the shared generator start level
        // at the knock.
        vuz::MathUtils::random_().setSeed(seed);
        vuz::RandomXS128 twin(seed);
        a->knockAwayfrom(board.player.get(), board.at(4, 4), 1);
        // Left of "up" is up-left, right is up-right.
        EXPECT_EQ(board.where(*b), twin.nextBoolean() ? "(3,6)" : "(5,6)");
        EXPECT_EQ(board.where(*a), "(4,6)");
        EXPECT_EQ(vuz::MathUtils::random_().nextLong(), twin.nextLong()); // nothing else drew
    }
}

// The warrior crushed against a wall stays on its tile: the knock into it fails instead of repeating.
TEST(BodyTest, TheWarriorAsBlockerEndsTheKnock) {
    auto pocket = layout("      #   ", "       #   ", "      #   ");
    test::Board board(pocket.get());
    // Staying on the tile when dead is what blocks A: a crushed monster would have freed (4,6).
    board.player->staysWhenDead = true;
    board.place(board.player, 4, 6);
    auto a = board.place(test::monster("A"), 4, 5);
    a->knockAwayfrom(a.get(), board.at(4, 4), 1);
    EXPECT_TRUE(board.player->isDead());
    EXPECT_EQ(board.where(*board.player), "(4,6)");
    EXPECT_EQ(board.where(*a), "(4,5)");
    // Only the death is recorded; a crushed monster would also report onMonsterCrushed.
    EXPECT_EQ(knocksOf(board), std::vector<std::string>{"onEntityDead PLAYER"});
    // Knocked again the next turn, it still ends.
    a->knockAwayfrom(a.get(), board.at(4, 4), 2);
    EXPECT_EQ(board.where(*a), "(4,5)");
}

// Shoved on into the warrior, who is crushed but stays, the middle body cannot move: the chain ends there.
TEST(BodyTest, AChainIntoTheWarriorEnds) {
    // Column 4 is walled in on both sides and ends at (4,8), so nothing can slide aside: A shoves
    // B, B shoves the warrior, and the warrior has nowhere to go.
    auto corridor = layout("##########", "        #  ", "##########");
    test::Board board(corridor.get());
    board.player->staysWhenDead = true;
    board.place(board.player, 4, 7);
    auto b = board.place(test::monster("B"), 4, 6);
    auto a = board.place(test::monster("A"), 4, 5);
    a->knockAwayfrom(a.get(), board.at(4, 4), 1);
    EXPECT_TRUE(board.player->isDead());
    EXPECT_EQ(board.where(*board.player), "(4,7)");
    EXPECT_EQ(board.where(*b), "(4,6)");
    EXPECT_EQ(board.where(*a), "(4,5)");
    EXPECT_EQ(knocksOf(board), std::vector<std::string>{"onEntityDead PLAYER"});
}

TEST(BodyTest, AChainInACorridorCrushesTheFarBody) {
    auto corridor = layout("##########", "        #  ", "##########");
    test::Board board(corridor.get());
    std::vector<Ref<test::TestMonster>> line;
    // Bodies A to D fill (4,4) to (4,7), with the wall at (4,8) behind D. The death of D frees
    // (4,7), and the other three each move up one.
    for (int s = 4; s <= 7; s++)
        line.push_back(board.place(test::monster(std::string(1, static_cast<char>('A' + s - 4))), 4, s));
    line[0]->knockAwayfrom(board.player.get(), board.at(4, 3), 1);
    EXPECT_EQ(board.where(*line[0]), "(4,5)");
    EXPECT_EQ(board.where(*line[1]), "(4,6)");
    EXPECT_EQ(board.where(*line[2]), "(4,7)");
    EXPECT_TRUE(line[3]->isDead());
}

TEST(BodyTest, KnocksOverLava) {
    auto lava = layout(OPEN3, "      ~    ", OPEN3);
    test::Board board(lava.get());
    // The warrior passes over the pit in a two-tile knock.
    board.place(board.player, 4, 5);
    board.player->knockAwayfrom(nullptr, board.at(4, 4), 2);
    EXPECT_EQ(board.where(*board.player), "(4,7)");
    board.player->checkTurnComplete(false);
    EXPECT_FALSE(board.player->isDead());
    // A demon stops on the pit in the middle of a three-tile knock and falls when the tween ends.
    auto demon = board.place(test::monster(), 4, 5);
    demon->knockAwayfrom(nullptr, board.at(4, 4), 3);
    EXPECT_EQ(board.where(*demon), "(4,6)");
    EXPECT_FALSE(demon->isDead());
    demon->update(1.0f);
    EXPECT_TRUE(demon->isDead());
    EXPECT_FALSE(demon->graphic->active);
    EXPECT_EQ(board.plays("fall"), 1);
    EXPECT_TRUE(Entity::M.findSingleOrNull<AnimatedEffect::FallEffect>());
    // Here the cause is reported before the death, the reverse of a crush, where onEntityDead
    // comes first.
    EXPECT_EQ(knocksOf(board), (std::vector<std::string>{"onMonsterIncinerated", "onEntityDead FOOTMAN"}));
    demon->free();
    // A flier knocked onto the lava does not fall.
    auto bird = board.place(test::monster("BIRD"), 4, 5);
    // Flight comes from the locomotion object, so replacing it is enough for a monster to survive
    // on (4,6).
    bird->locomotion = vuz::make<BirdLocomotion>(bird.get());
    bird->knockAwayfrom(nullptr, board.at(4, 4), 1);
    bird->update(1.0f);
    EXPECT_EQ(board.where(*bird), "(4,6)");
    EXPECT_FALSE(bird->isDead());
}

TEST(BodyTest, ImmovableBodiesStay) {
    test::Board board;
    auto altar = board.place(vuz::make<Entity>(), 4, 5);
    altar->body = vuz::make<ImmovableBody>(altar.get(), true);
    EXPECT_FALSE(altar->isPassable());
    altar->knockAwayfrom(nullptr, board.at(4, 4), 3);
    EXPECT_EQ(board.where(*altar), "(4,5)");
    EXPECT_FALSE(altar->body->knockInDir(0, true));
    TerrainBody ladder(altar.get(), Terrain::FLOOR());
    EXPECT_FALSE(ladder.blocks);
    EXPECT_TRUE(ladder.replacesTerrain());
    EXPECT_FALSE(ladder.transparent);
}

TEST(BodyTest, LocomotionsListTheirSteps) {
    auto lava = layout(OPEN3, "      ~    ", OPEN3);
    test::Board board(lava.get());
    auto walker = board.place(test::monster(), 4, 5);
    // Of the six neighbours of (4,5), (4,6) is lava and (5,5) is now taken, which leaves a walker
    // four. A flier gains the lava but still not the occupied tile, hence five.
    board.place(test::monster("OTHER"), 5, 5);
    std::vector<std::string> steps;
    for (auto &tile : walker->locomotion->getMovableTiles())
        steps.push_back(tile->toString().substr(0, tile->toString().find('@')));
    EXPECT_EQ(steps, (std::vector<std::string>{"Tile(5,4)", "Tile(4,4)", "Tile(3,4)", "Tile(3,5)"}));
    walker->locomotion = vuz::make<BirdLocomotion>(walker.get());
    EXPECT_EQ(walker->locomotion->getMovableTiles().size(), 5u); // the lava too
    // Two steps: each neighbour, then its own neighbours (tiles repeat).
    walker->locomotion = vuz::make<WolfLocomotion>(walker.get());
    auto twoSteps = walker->locomotion->getMovableTiles();
    ASSERT_GT(twoSteps.size(), 8u);
    // The first entry is the first step open to a walker, (5,4); the next is reached from there,
    // so second steps follow their own first step instead of coming after all the first steps.
    EXPECT_EQ(twoSteps[0], board.tile(5, 4));
    EXPECT_TRUE(twoSteps[0]->isNeighbour(twoSteps[1].get()));
}

} // namespace
} // namespace zerel
