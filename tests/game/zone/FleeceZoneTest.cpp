/*
 * Checks how FleeceZone fills a level: how many demons it places and of which kinds, where the
 * altar, portal and fleece stand, which god a depth brings and which choices stay hidden. The
 * level tests seed the generator shared through MathUtils, set the depth on a new zone and then
 * call generateLevel, whose result the helpers read back from the tiles of the board's level.
 * Subclasses override single placing steps to count, record or add to what the zone does. The
 * remaining tests call zone methods directly and set by hand the state they need.
 */
#include "game/zone/FleeceZone.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/HUD/Resource.h"
#include "engine/common/T.h"
#include "engine/entity/Ladder.h"
#include "engine/entity/Monster.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "game/features/Altar.h"
#include "game/features/Fleece.h"
#include "game/features/Portal.h"
#include "game/upgrades/Choice.h"
#include "game/upgrades/God.h"
#include "support/game/Board.h"
#include "support/game/DemonPlacements.h"
#include "support/game/ModeTexts.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {
namespace {

using vuz::MathUtils;

// Collects by dynamic_cast, so entities of classes derived from T count too. The pointers are
// borrowed from the tiles and do not keep the entities alive, so use them before another level is
// generated.
template <class T> std::vector<Entity *> fleeceEntitiesOf() {
    std::vector<Entity *> found;
    for (auto &tile : Level::sortedTileList())
        for (auto &entity : tile->getEntities())
            if (dynamic_cast<T *>(entity.get())) found.push_back(entity.get());
    return found;
}

// Tiles are compared by identity and not by coordinates, so both must come from the same level.
bool within(const vuz::Ref<Tile> &centre, const vuz::Ref<Tile> &other, int rings) {
    for (auto &tile : T::getTilesInsideRange(centre, 0, rings))
        if (tile == other) return true;
    return false;
}

class FleeceZoneTest : public ::testing::Test {
protected:
    // The seed is set before the zone is made, so that draws made during construction repeat as
    // well. The depth has to be set before generateLevel runs.
    vuz::Ref<FleeceZone> generate(int32_t depth, int64_t seed) {
        MathUtils::random_().setSeed(seed);
        auto zone = vuz::make<FleeceZone>();
        zone->depth = depth;
        zone->generateLevel();
        return zone;
    }
    Level &level() { return *board.world().level; }
    test::Board board;
};

// Places mindless demons, which never reach the start, so every one drawn stays.
class CountingZone : public FleeceZone {
public:
    // The index is ignored, since the test that uses this zone looks only at how many demons stand
    // on the level.
    vuz::Ref<Monster> addRandomMonster(Tile *tile, int32_t) override {
        auto demon = test::monster();
        demon->setAndMoveToTile(tile);
        return demon;
    }
};

TEST_F(FleeceZoneTest, MonsterCountsGrowWithDepthUpTo50) {
    // The expected counts follow min(depth, 50) * 7 / 10 + 2 in whole numbers: depth 4 gives 28 /
    // 10 = 2, plus 2 is 4, and depth 64 is held at 50, giving 35 + 2 = 37.
    const std::pair<int, int> cases[] = {{1, 2}, {4, 4}, {10, 9}, {30, 23}, {50, 37}, {64, 37}};
    for (auto [depth, expected] : cases) {
        SCOPED_TRACE(depth);
        MathUtils::random_().setSeed(depth * 31);
        auto zone = vuz::make<CountingZone>();
        zone->depth = depth;
        zone->generateLevel();
        EXPECT_EQ(static_cast<int>(fleeceEntitiesOf<Monster>().size()), expected);
    }
    // Real demons that could reach the start are taken back and drawn again elsewhere.
    generate(10, 310);
    EXPECT_EQ(static_cast<int>(fleeceEntitiesOf<Monster>().size()), 9);
}

// Records each demon it places, with what the placing rules look at.
class RecordingFleeceZone : public FleeceZone {
public:
    // The log has to begin before the base class places anything, because addRandomMonster below
    // writes to it during that call.
    void addMonsters(std::vector<vuz::Ref<Tile>> &tiles) override {
        log.begin(*world->level);
        FleeceZone::addMonsters(tiles);
    }
    vuz::Ref<Monster> addRandomMonster(Tile *tile, int32_t index) override {
        auto self = std::static_pointer_cast<Tile>(tile->shared_from_this());
        // Taken before the base class makes the demon, so the record holds the state of the tile
        // at the time its kind was chosen.
        bool connected = world->level->hasWalkablePath(self, exitTile);
        auto demon = FleeceZone::addRandomMonster(tile, index);
        log.placed(*world->level, tile, index, demon, connected);
        return demon;
    }
    test::PlacementLog log;
};

// Seeded levels, placement by placement: the demon made is of the kind its tile and index call for, a wizard
// reaches what its beam reaches (from one step on, through other demons), and a demon is taken back exactly
// when it could strike the start or the tile drawn beside it, the next one then drawn with the same index.
TEST_F(FleeceZoneTest, SeededLevelsPlaceEveryKindTheyDraw) {
    using K = Demons::Kind;
    int wizards = 0, wizardsTakenBack = 0;
    for (int depth : {12, 20, 33}) {
        for (int64_t seed : {int64_t{1}, int64_t{2}}) {
            SCOPED_TRACE(std::to_string(depth) + " seed " + std::to_string(seed));
            MathUtils::random_().setSeed(seed);
            auto zone = vuz::make<RecordingFleeceZone>();
            zone->depth = depth;
            zone->generateLevel();
            // The kind expected for each placement is worked out again from the recorded
            // connection and index, and the number of demons kept comes back for the comparisons
            // below.
            int32_t kept =
                zone->log.check([&](const test::Placement &p) { return zone->monsterKind(p.connected, p.index); },
                                [](const test::Placement &) { return false; });
            wizards += zone->log.keptOf(K::WIZARD);
            wizardsTakenBack += zone->log.takenBackOf(K::WIZARD);
            // The same formula as the counts above: depth 12 keeps 8 + 2 = 10 demons, depth 20
            // keeps 16 and depth 33 keeps 23 + 2 = 25.
            EXPECT_EQ(kept, std::min(depth, 50) * 7 / 10 + 2);
            EXPECT_EQ(static_cast<int32_t>(fleeceEntitiesOf<Monster>().size()), kept);
            EXPECT_GE(zone->log.keptOf(K::WIZARD), 1);
        }
    }
    EXPECT_GT(wizards, 0);
    // Summed over all six levels, since a single level need not take a wizard back, while each one
    // has to keep at least one.
    EXPECT_GT(wizardsTakenBack, 0);
}

TEST_F(FleeceZoneTest, KindsByDepthAndIndex) {
    using K = Demons::Kind;
    const K F = K::FOOTMAN, A = K::ARCHER, D = K::DEMOLITIONIST, W = K::WIZARD;
    struct Case {
        int depth;
        bool connected;
        std::vector<K> kinds;
    };
    // Each list gives the kinds for index 0 onwards. The pairs 16 and 17, and 27 and 28, stand on
    // either side of a change in the pattern: at index 3 depth 16 still gives a footman and depth
    // 17 a wizard. Cut off tiles get no footman at either depth.
    const Case cases[] = {
        {1, true, {F, A, D, F, W, F}},
        {16, true, {F, A, D, F, W}},
        {17, true, {F, A, D, W, F, A, D, W, F, F}},
        {27, true, {F, A, D, W, F, A, D, W, F}},
        {28, true, {F, A, D, W, F}},
        {38, true, {F, A, D, W}},
        {71, true, {A, D, W, A}},
        {3, false, {A, A, D, D, W, A}},
        {40, false, {A, A, D, D, W}},
    };
    auto zone = vuz::make<FleeceZone>();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + (c.connected ? "" : " cut off"));
        zone->depth = c.depth;
        for (size_t i = 0; i < c.kinds.size(); i++)
            EXPECT_EQ(zone->monsterKind(c.connected, static_cast<int32_t>(i)), c.kinds[i]) << i;
    }
}

TEST_F(FleeceZoneTest, ACutOffTileGetsARangedDemon) {
    auto zone = vuz::make<FleeceZone>();
    zone->depth = 3;
    zone->exitTile = board.tile(4, 9);
    // With lava on every neighbour no walkable path leads from this tile to the exit, so index 0
    // gives an archer. The same index on the open tile further down still gives a footman.
    for (auto &neighbour : board.tile(1, 3)->getNeighbours())
        neighbour->setTerrain(Terrain::LAVA());
    auto monster = zone->addRandomMonster(board.at(1, 3), 0);
    EXPECT_EQ(monster->key, "ARCHER");
    EXPECT_EQ(zone->addRandomMonster(board.at(4, 4), 0)->key, "FOOTMAN");
}

TEST_F(FleeceZoneTest, FootmenThinOutFromDepth39) {
    auto zone = vuz::make<FleeceZone>();
    // Seeded once for all four depths, so the draws at one depth depend on the depths before it;
    // reordering the list changes the samples.
    MathUtils::random_().setSeed(3);
    for (int depth : {39, 70, 71, 90}) {
        SCOPED_TRACE(depth);
        zone->depth = depth;
        int footmen = 0;
        for (int i = 0; i < 20000; i++)
            footmen += zone->monsterKind(true, i) == Demons::Kind::FOOTMAN;
        if (depth == 39) {
            // The tolerance allows 4548 to 5148 footmen out of 20000, around an expected 4848.
            // That is just under the one in four seen at depth 38 in KindsByDepthAndIndex.
            EXPECT_NEAR(footmen / 20000.0, 0.2424, 0.015);
        }
        if (depth == 70) {
            EXPECT_LE(footmen, 400);
        }
        if (depth >= 71) {
            EXPECT_EQ(footmen, 0);
        }
    }
}

TEST_F(FleeceZoneTest, AltarPortalAndFleecePlacement) {
    for (int64_t seed = 1; seed <= 6; seed++) {
        for (int depth : {1, 4, 15, 16, 17}) {
            SCOPED_TRACE(std::to_string(depth) + " seed " + std::to_string(seed));
            auto zone = generate(depth, seed);
            auto altars = fleeceEntitiesOf<Altar>(), portals = fleeceEntitiesOf<Portal>(),
                 fleeces = fleeceEntitiesOf<Fleece>();
            EXPECT_EQ(altars.size(), depth <= 15 ? 1u : 0u);
            EXPECT_EQ(portals.size(), depth >= 16 ? 1u : 0u);
            EXPECT_EQ(fleeces.size(), depth == 16 ? 1u : 0u);
            // The size checks above do not end the test, so at() is used: it throws if the feature
            // is absent, where operator[] would read past the end.
            Entity *feature = depth <= 15 ? altars.at(0) : portals.at(0);
            auto at = std::static_pointer_cast<Tile>(feature->getTile()->shared_from_this());
            // The feature must lie outside range 5 of the start but only outside range 3 of the
            // exit.
            EXPECT_FALSE(within(level().startTile, at, 5));
            EXPECT_FALSE(within(level().exitTile, at, 3));
            EXPECT_TRUE(level().hasWalkablePath(level().startTile, at));
            EXPECT_EQ(fleeceEntitiesOf<Ladder>().size(), 1u);
            if (depth == 16) {
                // Fatal, because the next two checks use the tile.
                ASSERT_TRUE(zone->fleeceTile);
                EXPECT_FALSE(within(at, zone->fleeceTile, 3));
                EXPECT_TRUE(level().hasWalkablePath(level().startTile, zone->fleeceTile));
            } else {
                EXPECT_FALSE(zone->fleeceTile);
            }
            if (depth <= 15) {
                EXPECT_EQ(zone->currentAltar.get(), altars.at(0));
            }
        }
    }
}

// An altar zone that offers restoration as soon as the altar is made, so the list is not empty.
class OfferingZone : public FleeceZone {
public:
    // The choice is added before the altar is handed back to the zone, so the debug line can list
    // it only if it is written after makeAltar returns.
    vuz::Ref<Altar> makeAltar(Tile *tile) override {
        auto altar = FleeceZone::makeAltar(tile);
        altar->addChoice(Choice::restoration());
        return altar;
    }
};

TEST_F(FleeceZoneTest, TheAltarsDebugLineListsItsInteractions) {
    for (bool offering : {false, true}) {
        SCOPED_TRACE(offering ? "with an offer" : "as made");
        MathUtils::random_().setSeed(4);
        vuz::Ref<FleeceZone> zone = offering ? vuz::make<OfferingZone>() : vuz::make<FleeceZone>();
        zone->depth = 3;
        zone->generateLevel();
        ASSERT_TRUE(zone->currentAltar);
        std::string list = zone->currentAltar->interactions.toString();
        EXPECT_EQ(list, offering ? "[" + Choice::restoration()->toString() + "]" : "[]");
        // The last altar made is the level's.
        auto debug = board.fixture.lines("debug");
        // Searched from the end, because a level may take several tries and the lines of the first
        // round may still be there in the second.
        auto said = std::find_if(debug.rbegin(), debug.rend(), [](const std::string &line) {
            return line.find("Altar has interactions: ") != std::string::npos;
        });
        ASSERT_NE(said, debug.rend());
        // Cutting at the text itself drops whatever the log puts in front of it.
        EXPECT_EQ(said->substr(said->find("Altar has")), "Altar has interactions: " + list);
    }
}

TEST_F(FleeceZoneTest, NoCandidateTileFailsTheTry) {
    auto zone = vuz::make<FleeceZone>();
    // No level is generated here, so start and exit are set by hand and only the list of
    // candidates is empty.
    level().startTile = board.tile(4, 1);
    level().exitTile = board.tile(4, 9);
    level().availableTiles.clear();
    EXPECT_EQ(zone->addAltar(level().availableTiles), nullptr);
    EXPECT_EQ(zone->currentAltar, nullptr);
}

TEST_F(FleeceZoneTest, GodsByDepth) {
    auto zone = vuz::make<FleeceZone>();
    for (int depth = 1; depth <= 15; depth++) {
        zone->depth = depth;
        God *expected = &God::filler();
        if (depth == 4) expected = &God::artemis();
        if (depth == 6) expected = &God::zeus();
        if (depth == 8) expected = &God::athena();
        if (depth == 10) expected = &God::hermes();
        // Gods are compared by address, so pickGod has to return the shared object itself and not
        // a copy.
        EXPECT_EQ(&zone->pickGod(), expected) << depth;
        EXPECT_NE(&zone->pickGod(), &God::hephaestus());
    }
}

} // namespace
} // namespace zerel

namespace zerel {
namespace {

// Upgrade kinds of the test, registered while a test runs.
struct Base : Choice {
    explicit Base(std::string name) { key = std::move(name); }
};
struct Later : Choice {
    explicit Later(std::string name) { key = std::move(name); }
};
struct Rival : Choice {
    explicit Rival(std::string name) { key = std::move(name); }
};
struct Again : Choice {
    explicit Again(std::string name) { key = std::move(name); }
};

using Registered = test::RegisteredChoice;

TEST(FleeceZoneChoicesTest, HiddenChoices) {
    test::Board board;
    Registered base(vuz::make<Base>("TEST_BASE")), later(vuz::make<Later>("TEST_LATER")),
        rival(vuz::make<Rival>("TEST_RIVAL")), again(vuz::make<Again>("TEST_AGAIN"));
    later.choice->requirementTypes = {typeid(Base)};
    rival.choice->conflictTypes = {typeid(Base)};
    again.choice->repeatable = true;
    base.choice->minDepth = 3;
    auto zone = vuz::make<FleeceZone>();
    zone->depth = 2;
    // At depth 2 Base is hidden by its minimum depth of 3 and Later because no Base has been
    // taken, while Rival has nothing to conflict with yet.
    EXPECT_TRUE(zone->isChoiceHidden(*base.choice));
    EXPECT_TRUE(zone->isChoiceHidden(*later.choice));
    EXPECT_FALSE(zone->isChoiceHidden(*rival.choice));
    zone->depth = 3;
    EXPECT_FALSE(zone->isChoiceHidden(*base.choice));
    // Taking Base turns three answers round: Base is hidden as already taken, Later is opened and
    // Rival is shut out. Again is taken too but stays on offer because it is repeatable.
    zone->choicesTaken.add(base.choice);
    zone->choicesTaken.add(again.choice);
    EXPECT_TRUE(zone->isChoiceTypeTaken(typeid(Base)));
    EXPECT_TRUE(zone->isChoiceHidden(*base.choice));
    EXPECT_FALSE(zone->isChoiceHidden(*later.choice));
    EXPECT_TRUE(zone->isChoiceHidden(*rival.choice));
    EXPECT_FALSE(zone->isChoiceHidden(*again.choice));
}

TEST(FleeceZoneChoicesTest, OfferCountsOrderFewestFirst) {
    test::Board board;
    auto zone = vuz::make<FleeceZone>();
    vuz::Ref<Choice> a = vuz::make<Base>("A"), b = vuz::make<Later>("B");
    EXPECT_EQ(zone->offerCount(a), 0);
    zone->incChoiceOffered(a);
    zone->incChoiceOffered(a);
    zone->setOfferCount(b, 1);
    EXPECT_EQ(zone->offerCount(a), 2);
    // A was offered twice and B once, so A compares greater and B sorts first.
    EXPECT_GT(zone->choiceComparator.compare(a, b), 0);
    EXPECT_LT(zone->choiceComparator.compare(b, a), 0);
    EXPECT_EQ(zone->choiceComparator.compare(a, a), 0);
    // Two offers of A make one entry, and the entries stay in the order they were first counted,
    // not in the comparator's order.
    ASSERT_EQ(zone->choicesPassed.size(), 2u);
    EXPECT_EQ(zone->choicesPassed[0].first, a);
}

} // namespace
} // namespace zerel
