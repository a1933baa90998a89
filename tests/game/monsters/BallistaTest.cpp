#include "game/monsters/Ballista.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/ai/SmartMind.h"
#include "engine/common/C.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "support/game/Board.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {
namespace {

using vuz::Ref;

// A ballista in the middle of the board, facing as told, and the warrior somewhere.
struct Range {
    test::Board board{nullptr, false};
    Ref<Ballista> ballista;

    explicit Range(int facing) {
        ballista = Ballista::create(board.at(4, 5));
        ballista->setDir(facing);
    }
    // The warrior n tiles away from the ballista in a direction.
    void warriorAt(int dir, int n) {
        board.player->setAndMoveToTile(board.at(4, 5)->getTileInDirAndDist(dir, n).get());
    }
    void turn() { ballista->mind->doExecution(0, false); }
};

TEST(BallistaTest, CreationFacesARandomWayAndShowsItsState) {
    test::Board board{nullptr, false};
    vuz::MathUtils::random_().setSeed(7);
    int expected = vuz::MathUtils::random(5);
    vuz::MathUtils::random_().setSeed(7);
    auto ballista = Ballista::create(board.at(4, 5));
    EXPECT_EQ(ballista->key, "ballista");
    EXPECT_EQ(ballista->dir, expected);
    EXPECT_EQ(ballista->alignment, Entity::ALIGNMENT_ENEMY);
    EXPECT_TRUE(ballista->isBlocker());
    EXPECT_FALSE(ballista->locomotion);
    EXPECT_FALSE(ballista->mortality);
    EXPECT_TRUE(dynamic_cast<ConditionalMind *>(ballista->mind.get()));
    EXPECT_EQ(ballista->mind->abilities,
              (std::vector<Ref<Ability>>{ballista->fire, ballista->load, ballista->rotate_}));
    EXPECT_EQ(ballista->getInfo(), "");
    EXPECT_EQ(board.where(*ballista), "(4,5)");
    ballista->setDir(2);
    EXPECT_EQ(ballista->graphic->textureString, "mon_ballista_d2");
    EXPECT_EQ(ballista->graphic->baseColor, C::hColor(45));
    EXPECT_EQ(ballista->graphic->colorMode, TileSprite::ColorMode::STATIC);
    ballista->setLoaded(true);
    EXPECT_EQ(ballista->graphic->baseColor, C::hColor(0));
    EXPECT_EQ(ballista->graphic->colorMode, TileSprite::ColorMode::PULSE);
    ballista->rr();
    EXPECT_EQ(ballista->dir, 3);
    ballista->rotate(-4);
    EXPECT_EQ(ballista->dir, 5);
    ballista->rr();
    EXPECT_EQ(ballista->dir, 0);
    ballista->rl();
    EXPECT_EQ(ballista->dir, 5);
}

// An unloaded ballista facing up (0) turns one step toward the warrior, and loads when that brings him into
// its line; facing him it loads at once.
TEST(BallistaTest, TurnsOneStepTowardTheWarriorThenLoads) {
    struct Case {
        int warriorDir, facing;
        bool loaded;
    } cases[] = {{0, 0, true}, {1, 1, true}, {2, 1, false}, {4, 5, false}, {5, 5, true}};
    for (auto &c : cases) {
        SCOPED_TRACE("warrior in direction " + std::to_string(c.warriorDir));
        Range range(0);
        range.warriorAt(c.warriorDir, 3);
        range.turn();
        EXPECT_EQ(range.ballista->dir, c.facing);
        EXPECT_EQ(range.ballista->loaded, c.loaded);
        EXPECT_EQ(range.board.player->health->getValue(), 3);
    }
}

TEST(BallistaTest, TurnsARandomWayWhenTheWarriorIsStraightBehind) {
    for (int64_t seed : {1, 2, 3, 4}) {
        vuz::MathUtils::random_().setSeed(seed);
        int expected = vuz::MathUtils::randomBoolean() ? 1 : 5;
        Range range(0);
        range.warriorAt(3, 2);
        vuz::MathUtils::random_().setSeed(seed);
        range.turn();
        EXPECT_EQ(range.ballista->dir, expected);
        EXPECT_FALSE(range.ballista->loaded);
    }
}

// Loaded, it fires down its line whatever stands there, hurting everything on the five tiles.
TEST(BallistaTest, ALoadedBallistaFiresDownItsLine) {
    Range range(0);
    range.ballista->setLoaded(true);
    range.warriorAt(3, 1); // behind it: the bolt does not turn
    auto near = range.board.place(test::monster(), 4, 6);
    auto far = range.board.place(test::monster(), 4, 10);
    range.turn();
    EXPECT_FALSE(range.ballista->loaded);
    EXPECT_EQ(range.ballista->dir, 0);
    EXPECT_TRUE(near->isDead());
    EXPECT_TRUE(far->isDead());
    EXPECT_EQ(range.board.player->health->getValue(), 3);
    // Unloaded and the warrior out of line: it turns rather than firing or loading.
    range.turn();
    EXPECT_NE(range.ballista->dir, 0);
}

} // namespace
} // namespace zerel
