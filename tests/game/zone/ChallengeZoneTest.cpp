/*
 * Generates challenge levels from a seed and a depth and checks what comes out: the generator's
 * state, the repeatability of a level, the number and kinds of monsters, and the way to the exit.
 * Most tests call generate, which builds a zone, and then read the level through the board's
 * world, so each reading belongs to the latest zone generated. A recording subclass steps into the
 * placing of demons and logs each attempt, which lets one test judge demons that were taken back
 * as well as those left standing.
 */
#include "game/zone/ChallengeZone.h"

#include <gtest/gtest.h>

#include "engine/entity/Ladder.h"
#include "engine/entity/Monster.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "game/features/Portal.h"
#include "support/game/Board.h"
#include "support/game/DemonPlacements.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {
namespace {

using vuz::MathUtils;

// Every playing cell as its terrain and what stands on it, in board order.
std::string snapshot(Level &) {
    std::string out;
    // The tile list is static and not taken from the argument, so a snapshot has to be made before
    // another level is generated. Entity order within a tile counts too, as keys are joined in the
    // order they are stored.
    for (auto &tile : Level::sortedTileList()) {
        out += tile->getTerrain().getName();
        for (auto &entity : tile->getEntities())
            out += "+" + entity->key;
        out += ";";
    }
    return out;
}

// Matches T and anything derived from it. The pointers are borrowed from the tiles, so use them
// only while that level still holds its entities.
template <class T> std::vector<Entity *> entitiesOf(Level &) {
    std::vector<Entity *> found;
    for (auto &tile : Level::sortedTileList())
        for (auto &entity : tile->getEntities())
            if (dynamic_cast<T *>(entity.get())) found.push_back(entity.get());
    return found;
}

class ChallengeZoneTest : public ::testing::Test {
protected:
    vuz::Ref<ChallengeZone> generate(int64_t seed, int32_t depth) {
        auto zone = vuz::make<ChallengeZone>();
        // Seed and depth must be set before generateLevel, which reads them.
        zone->seed_ = seed;
        zone->depth = depth;
        zone->generateLevel();
        return zone;
    }
    // Looks the level up at each call, so it is right after every generate; a reference kept from
    // before might be to an older level.
    Level &level() { return *board.world().level; }
    test::Board board;
};

TEST_F(ChallengeZoneTest, SeedsTheGeneratorFromSeedAndDepth) {
    struct Case {
        int64_t seed;
        int32_t depth;
        int64_t expected;
    };
    // The expected value is seed times 86856527 plus depth. For 100001 and 2 that is 8685739556527
    // + 2 = 8685739556529, which needs 64 bits, while seed 0 leaves the depth alone, 3.
    const Case cases[] = {{5, 1, 5 * 86856527LL + 1}, {100001, 2, 8685739556529LL}, {0, 3, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seed);
        ChallengeZone zone;
        zone.seed_ = c.seed;
        zone.depth = c.depth;
        // Moves the shared generator on, so the match below can only come from seed() setting it
        // anew.
        MathUtils::random(100);
        zone.seed();
        vuz::RandomXS128 expected;
        expected.setSeed(c.expected);
        // The generator keeps its state in two halves, and both must agree for all later draws to
        // agree.
        EXPECT_EQ(MathUtils::random_().getState(0), expected.getState(0));
        EXPECT_EQ(MathUtils::random_().getState(1), expected.getState(1));
    }
    EXPECT_GT(8685739556529LL, int64_t{INT32_MAX});
}

TEST_F(ChallengeZoneTest, ALevelIsTheSameWhateverWasDrawnBefore) {
    generate(424242, 2);
    std::string first = snapshot(level());
    for (int i = 0; i < 1000; i++)
        MathUtils::random();
    generate(424242, 2);
    EXPECT_EQ(snapshot(level()), first);
    // A seed just one higher must give another level, or a generator that ignored its seed would
    // pass the check above.
    generate(424243, 2);
    EXPECT_NE(snapshot(level()), first);
}

TEST_F(ChallengeZoneTest, MonsterCountsByFamilyAndDepth) {
    for (int64_t seed : {int64_t{5}, int64_t{77}, int64_t{100005}, int64_t{812345}}) {
        for (int32_t depth = 1; depth <= 3; depth++) {
            SCOPED_TRACE(std::to_string(seed) + " at " + std::to_string(depth));
            generate(seed, depth);
            auto count = static_cast<int32_t>(entitiesOf<Monster>(level()).size());
            // Below EASY_SEED the count is exact, for example 23 at depth 3. From EASY_SEED
            // upwards it may vary from 10 to 13, whatever the depth.
            if (seed < ChallengeZone::EASY_SEED) {
                EXPECT_EQ(count, 20 + depth);
            } else {
                EXPECT_GE(count, 10);
                EXPECT_LE(count, 13);
            }
        }
    }
}

TEST_F(ChallengeZoneTest, TheLastLevelEndsInAPortal) {
    for (int32_t depth = 1; depth <= 3; depth++) {
        SCOPED_TRACE(depth);
        auto zone = generate(9, depth);
        ASSERT_TRUE(zone->exitTile);
        EXPECT_EQ(zone->exitTile, level().exitTile);
        // The tile may hold several entities, so both flags gather over all of them; depths 1 and
        // 2 must show a ladder and no portal, depth 3 the reverse.
        bool portal = false, ladder = false;
        for (auto &entity : zone->exitTile->getEntities()) {
            portal |= dynamic_cast<Portal *>(entity.get()) != nullptr;
            ladder |= dynamic_cast<Ladder *>(entity.get()) != nullptr;
        }
        EXPECT_EQ(portal, depth == 3);
        EXPECT_EQ(ladder, depth != 3);
        EXPECT_TRUE(level().hasWalkablePath(level().startTile, zone->exitTile));
    }
}

// Records each demon it places, with what the placing rules look at.
class RecordingChallengeZone : public ChallengeZone {
public:
    void addMonsters(std::vector<vuz::Ref<Tile>> &tiles, const vuz::Ref<Tile> &exit) override {
        // The log has to be started on this level before the base method begins placing demons.
        log.begin(*world->level);
        ChallengeZone::addMonsters(tiles, exit);
    }
    vuz::Ref<Monster> addMonster(Tile *tile, int32_t index) override {
        // The base call comes first, so the path to the exit is measured with the demon already
        // standing on its tile.
        auto demon = ChallengeZone::addMonster(tile, index);
        auto self = std::static_pointer_cast<Tile>(tile->shared_from_this());
        log.placed(*world->level, tile, index, demon, world->level->hasWalkablePath(self, exitTile));
        return demon;
    }
    test::PlacementLog log;
};

// Hard challenges, placement by placement: the kinds come in the cycle footman, archer, demolitionist,
// wizard; a wizard reaches what its beam reaches; a demon is taken back exactly when it could strike the start
// or the tile drawn beside it, or is a footman cut off from the exit. Level n then holds 20 + n demons, a
// quarter of each kind with the first ones of the cycle one more.
TEST_F(ChallengeZoneTest, SeededLevelsPlaceTheFourKindsInTurn) {
    using K = Demons::Kind;
    const K cycle[] = {K::FOOTMAN, K::ARCHER, K::DEMOLITIONIST, K::WIZARD};
    int wizardsTakenBack = 0;
    for (int64_t seed : {int64_t{5}, int64_t{77}}) {
        for (int32_t depth = 1; depth <= 3; depth++) {
            SCOPED_TRACE(std::to_string(seed) + " at " + std::to_string(depth));
            auto zone = vuz::make<RecordingChallengeZone>();
            zone->seed_ = seed;
            zone->depth = depth;
            zone->generateLevel();
            // A footman is also taken back when cut off from the exit.
            int32_t kept =
                zone->log.check([&](const test::Placement &p) { return cycle[p.index % 4]; },
                                [](const test::Placement &p) { return p.kind == K::FOOTMAN && !p.connected; });
            wizardsTakenBack += zone->log.takenBackOf(K::WIZARD);
            int32_t n = 20 + depth;
            EXPECT_EQ(kept, n);
            EXPECT_EQ(static_cast<int32_t>(entitiesOf<Monster>(level()).size()), n);
            // With n = 23, n / 4 is 5 and n % 4 is 3, so the first three kinds have 6 each and the
            // wizard 5, which adds up to 23.
            for (int32_t k = 0; k < 4; k++)
                EXPECT_EQ(zone->log.keptOf(cycle[k]), n / 4 + (k < n % 4 ? 1 : 0)) << k;
        }
    }
    // Makes sure the rule for wizards was really put to use at least once over the six levels.
    EXPECT_GT(wizardsTakenBack, 0);
}

TEST_F(ChallengeZoneTest, NoFootmanIsCutOffFromTheExit) {
    for (int64_t seed = 1; seed <= 12; seed++) {
        auto zone = generate(seed, 1);
        for (auto *monster : entitiesOf<Monster>(level())) {
            // The text must equal the demon's key exactly, since monsters with any other key are
            // passed over.
            if (monster->key != "FOOTMAN") continue;
            auto tile = std::static_pointer_cast<Tile>(monster->getTile()->shared_from_this());
            EXPECT_TRUE(level().hasWalkablePath(tile, zone->exitTile)) << "seed " << seed;
        }
    }
}

} // namespace
} // namespace zerel
