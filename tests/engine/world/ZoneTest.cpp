/*
 * Checks how a level is laid out from text, given lakes and monsters, and generated by repeated
 * attempts. The fixture's board has a world that holds the current level, and building another
 * level replaces it. The sorted tile list, the entity registry and the random generator are
 * global, so they carry over from one level to the next. Tests that depend on the draws therefore
 * seed the generator just before the work they measure, and tiles of different levels are compared
 * by printed place, not by pointer.
 */
#include "engine/world/Zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/common/T.h"
#include "engine/entity/Entity.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/LevelLayout.h"
#include "support/game/Board.h"
#include "support/game/Raised.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {
namespace {

using vuz::Ref;

std::string zonePlaceOf(const Ref<Tile> &tile) {
    return tile ? "(" + std::to_string(tile->r) + "," + std::to_string(tile->s) + ")" : "null";
}

bool contains(const std::vector<Ref<Tile>> &tiles, const Ref<Tile> &tile) {
    // Matches by pointer, so a tile of another level at the same place does not count as
    // contained.
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

// A mode that names one entity kind by the letter 'm'.
class LetterMode : public test::FakeMode {
public:
    // Null for any other letter is what makes a layout using it fail with "no entity for q".
    Ref<Entity> getEntity(char c) override { return c == 'm' ? Ref<Entity>(test::monster("LETTER")) : nullptr; }
};

// A descent-like attempt: the base board, the start and the exit cleared, lakes, monsters on free cells;
// acceptable only when the exit can be walked to. failing makes every attempt unacceptable.
class TestZone : public Zone {
public:
    bool attemptGeneration() override {
        attempts++;
        auto level = Level::createAndSetLayout(world, baseLayout().get());
        world->level = level;
        level->clearTile(level->startTile);
        // Four lakes of at most five cells each, so up to 20 cells; a lake that steps onto an
        // unavailable cell ends early.
        level->addLakes(4, 5, primaryFlyable());
        // Each draw takes its tile off the available list, so the three monsters never share a
        // cell, and drawing after the lakes keeps them off the lava.
        for (int i = 0; i < 3; i++)
            test::monster()->setAndMoveToTile(T::removeRandomTileFromList(level->availableTiles).get());
        level->clearTile(level->exitTile);
        return !failing && level->hasWalkablePath(level->startTile, level->exitTile);
    }
    int attempts = 0;
    bool failing = false;
};

class ZoneTest : public ::testing::Test {
protected:
    // The list is static and would otherwise carry this test's tiles into the next one.
    ~ZoneTest() override { Level::sortedTileList().clear(); }
    Level &newBaseLevel() {
        // The world's reference keeps the level alive, so a reference returned by an earlier call
        // must not be used after a new one.
        board.world().level = Level::createAndSetLayout(&board.world(), Zone::baseLayout().get());
        return *board.world().level;
    }
    test::Board board;
};

TEST_F(ZoneTest, TheBaseLayoutKeepsTheStartsRingFreeAndTheRestAvailable) {
    Level &level = newBaseLevel();
    EXPECT_EQ(zonePlaceOf(level.startTile), "(4,1)");
    EXPECT_EQ(zonePlaceOf(level.exitTile), "(4,9)");
    EXPECT_EQ(&level.startTile->getTerrain(), &Terrain::FLOOR());
    EXPECT_EQ(&level.exitTile->getTerrain(), &Terrain::FLOOR());
    EXPECT_EQ(Level::sortedTileList().size(), 79u);
    // Of the 79 tiles, the start, its six neighbours and the exit are held back: 79 - 8 = 71.
    EXPECT_EQ(level.availableTiles.size(), 71u);
    for (auto &neighbour : level.startTile->getNeighbours()) {
        EXPECT_FALSE(contains(level.availableTiles, neighbour)) << zonePlaceOf(neighbour);
        EXPECT_EQ(&neighbour->getTerrain(), &Terrain::FLOOR());
    }
    EXPECT_EQ(&Zone::primaryWalkable(), &Terrain::FLOOR());
    EXPECT_EQ(&Zone::primaryFlyable(), &Terrain::LAVA());
}

TEST_F(ZoneTest, ClearingEitherEndClearsTheRingAroundTheExit) {
    Level &level = newBaseLevel();
    // Rock on one neighbour shows that clearing also resets the terrain, not just the
    // availability.
    level.exitTile->getTileInDir(0)->setTerrain(Terrain::ROCK());
    level.clearTile(level.startTile);
    // The exit itself was already unavailable, so only its ring of six goes: 71 - 6 = 65.
    EXPECT_EQ(level.availableTiles.size(), 65u);
    for (auto &neighbour : level.exitTile->getNeighbours()) {
        EXPECT_FALSE(contains(level.availableTiles, neighbour)) << zonePlaceOf(neighbour);
        EXPECT_EQ(&neighbour->getTerrain(), &Terrain::FLOOR()) << zonePlaceOf(neighbour);
    }
    auto other = level.availableTiles.front();
    level.clearTile(other);
    // A tile that is neither start nor exit takes only itself off the list.
    EXPECT_EQ(level.availableTiles.size(), 64u);
}

TEST_F(ZoneTest, ALakeStopsAtItsFirstStepOntoAnUnavailableCell) {
    // One available cell, all of whose neighbours are plain floor.
    auto layout = LevelLayout::create911({"       ", "        ", "         ", "          ", "     .     ", "          ",
                                          "         ", "        ", "       "});
    auto level = board.fixture.buildLevel(layout.get());
    // Three cells are asked for, but after the first one any neighbour drawn is unavailable, so
    // the lake ends at one whichever way the draw falls.
    auto lake = level->addLakes(1, 3, Terrain::LAVA());
    ASSERT_EQ(lake.size(), 1u);
    EXPECT_EQ(zonePlaceOf(lake[0]), "(4,5)");
    EXPECT_EQ(&lake[0]->getTerrain(), &Terrain::LAVA());
    EXPECT_TRUE(level->availableTiles.empty());
}

TEST_F(ZoneTest, LakesOnAFullBoardMakeTheirDrawsInOrder) {
    Level &level = newBaseLevel();
    vuz::MathUtils::random_().setSeed(7);
    auto lakes = level.addLakes(3, 4, Terrain::LAVA());
    // Replaying the draws by hand: one for each lake's first cell, one after every cell placed.
    Level &again = newBaseLevel();
    // Seeding follows the layout, so draws made while building the board cannot shift the replay.
    vuz::MathUtils::random_().setSeed(7);
    std::vector<std::string> expected;
    for (int lake = 0; lake < 3; lake++) {
        auto t = T::getRandomTileFromList(again.availableTiles);
        for (int i = 0; i < 4; i++) {
            again.availableTiles.erase(std::find(again.availableTiles.begin(), again.availableTiles.end(), t));
            t->setTerrain(Terrain::LAVA()); // lava's art draws its first frame
            expected.push_back(zonePlaceOf(t));
            // This draw happens even after the fourth cell, where its result goes unused: a full
            // lake makes five such tile draws, one first cell plus four steps. Skipping the last
            // would put the next lake out of step.
            auto next = T::getRandomTileFromList(t->getNeighbours());
            if (!contains(again.availableTiles, next)) break;
            t = next;
        }
    }
    std::vector<std::string> got;
    for (auto &tile : lakes) {
        got.push_back(zonePlaceOf(tile));
        EXPECT_EQ(&tile->getTerrain(), &Terrain::LAVA());
    }
    EXPECT_EQ(got, expected);
    // A lake's first cell comes from the available list, so three lakes give at least three cells,
    // and at most twelve.
    EXPECT_GE(got.size(), 3u);
}

TEST_F(ZoneTest, LakesWithNothingAvailableLogAndReturnNothing) {
    auto level = board.fixture.buildLevel(nullptr);
    EXPECT_TRUE(level->addLakes(2, 3, Terrain::LAVA()).empty());
    auto errors = board.fixture.lines("error");
    EXPECT_NE(std::find(errors.begin(), errors.end(), "zerel::Level: no tiles left"), errors.end());
}

TEST_F(ZoneTest, ALetterPlacesTheModesEntityOnFloor) {
    auto mode = vuz::make<LetterMode>();
    board.world().mode = mode;
    auto layout = LevelLayout::create911({"       ", "        ", "         ", "          ", "   ~m     ", "          ",
                                          "         ", "        ", "       "});
    auto level = board.fixture.buildLevel(layout.get());
    // Row and column count from zero: the letter is at index 4 of the fifth string, hence (4,4).
    auto tile = level->getTileAtRS(4, 4);
    EXPECT_EQ(&tile->getTerrain(), &Terrain::FLOOR());
    ASSERT_TRUE(tile->getBlocker());
    EXPECT_EQ(tile->getBlocker()->key, "LETTER");
    struct Case {
        const char *column;
        const char *message;
    };
    // The second case is one character of two UTF-8 bytes, and the message must carry both, not
    // just the first.
    for (const Case &c : {Case{"    q     ", "no entity for q"}, Case{"    \xce\xb6     ", "no entity for \xce\xb6"}}) {
        SCOPED_TRACE(c.message);
        auto bad = LevelLayout::create911({"       ", "        ", "         ", "          ", c.column, "          ",
                                           "         ", "        ", "       "});
        EXPECT_EQ(test::raised<vuz::ArgumentException>([&] { board.fixture.buildLevel(bad.get()); }), c.message);
    }
    board.world().mode = board.mode;
}

TEST_F(ZoneTest, AnAttemptThatAlwaysFailsRunsAHundredTimesAndTheLevelStillStarts) {
    auto zone = vuz::make<TestZone>();
    zone->failing = true;
    // Drops calls recorded during setup, so the exact comparison below proves a single save for
    // all hundred attempts.
    board.fixture.game.calls.clear();
    zone->generateLevel();
    EXPECT_EQ(zone->attempts, 100);
    EXPECT_EQ(board.world().getState(), World::TurnState::WAITING_FOR_PLAYER);
    // The hundredth level is kept although it was refused, and the warrior is put on its start.
    EXPECT_EQ(board.player->getTile(), board.world().level->startTile.get());
    EXPECT_EQ(board.fixture.game.calls, std::vector<std::string>{"saveWorldToFile"});
    // Only the last attempt's monsters remain.
    int monsters = 0;
    // The comparison adds 0 or 1. A hundred attempts place 300 monsters, so a count of 3 shows
    // that the earlier ones left the registry.
    Entity::M.each([&](const Ref<Entity> &entity) { monsters += entity->key == "FOOTMAN"; });
    EXPECT_EQ(monsters, 3);
    auto debug = board.fixture.lines("debug");
    EXPECT_NE(std::find(debug.begin(), debug.end(),
                        "zerel::(anonymous namespace)::TestZone: level generation "
                        "complete in 100 attempts"),
              debug.end());
}

// The board, its entities and the generator's state after generating with a seed.
std::vector<std::string> generated(test::Board &, int64_t seed) {
    vuz::MathUtils::random_().setSeed(seed);
    auto zone = vuz::make<TestZone>();
    zone->generateLevel();
    std::vector<std::string> out;
    std::string terrain;
    // The terrain goes in first, as one string in list order; the seed test relies on it being
    // element 0.
    for (auto &tile : Level::sortedTileList())
        terrain += tile->getChar();
    out.push_back(terrain);
    // The registry's order depends on what the previous level left to free; the placements do not.
    std::vector<std::string> entities;
    Entity::M.each([&](const Ref<Entity> &entity) {
        entities.push_back(entity->key +
                           zonePlaceOf(std::static_pointer_cast<Tile>(entity->getTile()->shared_from_this())));
    });
    std::sort(entities.begin(), entities.end());
    out.insert(out.end(), entities.begin(), entities.end());
    out.push_back("attempts " + std::to_string(zone->attempts));
    // The generator's two state words reveal an extra or missing draw even when the boards come
    // out equal.
    out.push_back(std::to_string(vuz::MathUtils::random_().getState(0)) + " " +
                  std::to_string(vuz::MathUtils::random_().getState(1)));
    return out;
}

TEST_F(ZoneTest, ASeededLevelGeneratedTwiceIsTheSame) {
    // The result is plain text, so it stays comparable after the second run replaces the level.
    auto first = generated(board, 1234);
    auto second = generated(board, 1234);
    EXPECT_EQ(first, second);
    EXPECT_NE(generated(board, 99)[0], first[0]) << "another seed, another board";
}

} // namespace
} // namespace zerel
