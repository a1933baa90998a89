/*
 * Checks path finding on a small hex board: distance maps, A* paths, beams, rings, sight lines,
 * marks and the tile list helpers. Tiles are addressed as (column, row), and odd columns stand
 * half a tile higher, so from (4,5) up-right is (5,5) and down-right is (5,4). A distance map is
 * built from its targets first and then read from the tiles themselves, on one of two layers
 * chosen by a flag that must match in both steps. The other queries return tiles or paths
 * directly, compared mostly as strings so that order counts.
 */
#include "engine/PathFinder.h"

#include <gtest/gtest.h>

#include "engine/Path.h"
#include "engine/common/T.h"
#include "engine/component/Locomotion.h"
#include "engine/entity/Exit.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/LevelLayout.h"
#include "game/features/Bomb.h"
#include "support/game/GameFixture.h"
#include "support/game/Raised.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {
namespace {

using vuz::Ref;

// A missing tile prints as "null", so a failed comparison shows it instead of crashing.
std::string at(const Ref<Tile> &tile) {
    return tile ? "(" + std::to_string(tile->r) + "," + std::to_string(tile->s) + ")" : "null";
}
std::string list(const std::vector<Ref<Tile>> &tiles) {
    std::string text;
    for (auto &tile : tiles)
        text += at(tile);
    return text;
}

// Plays two parts: the walker that A* plans for, and the obstacle that stops a beam.
class Blocker : public Entity {
public:
    bool isBlocker() override { return true; }
};

// Column 4 (rows 0..10) has a wall at row 6 and lava at row 4; column 2 (rows 1..9) a wall at row 5.
const std::vector<std::string> BOARD = {"       ",    "        ",  "    #    ", "          ", "    ~ #    ",
                                        "          ", "         ", "        ",  "       "};

class PathFinderTest : public ::testing::Test {
protected:
    Ref<Tile> tile(int r, int s) { return level->getTileAtRS(r, s); }
    test::GameFixture world;
    // Must follow world, which builds it; members are initialised in declaration order.
    Ref<Level> level = world.buildLevel(LevelLayout::create911(BOARD).get());
    // The finder comes from INSTANCE() rather than being made per test, so a test has to set up
    // the marks, queue and layer it reads.
    PathFinder &finder = PathFinder::INSTANCE();
};

TEST_F(PathFinderTest, DistanceMapStopsAtItsLimitAndLeavesTheRest) {
    finder.generateDijMap(tile(4, 5), false, 2);
    EXPECT_EQ(tile(4, 5)->getDijDist(false), 0);
    EXPECT_EQ(tile(5, 5)->getDijDist(false), 1);
    // Two steps: (3,4), then (3,3). Reaching (4,3) takes one more, beyond the limit of 2, so it
    // keeps INF.
    EXPECT_EQ(tile(3, 3)->getDijDist(false), 2);
    EXPECT_EQ(tile(4, 3)->getDijDist(false), PathFinder::INF); // three steps round the lava
    EXPECT_EQ(tile(4, 8)->getDijDist(false), PathFinder::INF);
    // Tiles left over when the limit stopped the search lie at the limit or beyond; the loop after
    // this makes sure that some lie exactly on it.
    for (auto &remaining : finder.getRemainingDijTiles())
        EXPECT_GE(remaining->getDijDist(false), 2);
    bool two = false;
    for (auto &remaining : finder.getRemainingDijTiles())
        two |= remaining->getDijDist(false) == 2;
    EXPECT_TRUE(two);
    // The wall and lava next to reached tiles get a distance but pass nothing on.
    finder.generateDijMap(tile(4, 5), false);
    EXPECT_EQ(tile(4, 6)->getDijDist(false), 1);
    EXPECT_EQ(tile(4, 4)->getDijDist(false), 1);
    // The wall at (4,6) forces a detour: (3,5), (3,6), (4,7), or the mirror image through column
    // 5. The previous tile tells which one was taken.
    EXPECT_EQ(tile(4, 7)->getDijDist(false), 3);
    EXPECT_EQ(tile(4, 7)->getDijPrev(false)->r, 3);          // ties go to the first neighbour, up-left before up-right
    // (4,0), beyond the lava, is six steps away as well, so this also pins which of two equally
    // far tiles is returned.
    EXPECT_EQ(at(finder.getLargestNonINF(false)), "(4,10)"); // five up, one more round the wall
}

TEST_F(PathFinderTest, TargetOnAWallAndInvalidTiles) {
    finder.generateDijMap(tile(4, 6), true);
    EXPECT_EQ(tile(4, 6)->getDijDist(true), 0);
    // The wall is a valid target with distance 0, but passes nothing on, so every other tile stays
    // at INF and the wall itself is the farthest tile reached.
    for (auto &t : finder.tiles)
        if (t != tile(4, 6)) {
            ASSERT_EQ(t->getDijDist(true), PathFinder::INF) << at(t);
        }
    EXPECT_EQ(finder.getLargestNonINF(true), tile(4, 6));
    // A tile made invalid is never given a distance until the layer is set up again.
    finder.clearDijMap(false);
    finder.addDijMapTarget(tile(4, 5), false);
    // The queue is filled by hand with just the source, and evalDijMap runs without the set-up
    // that generateDijMap does. (4,7), three steps away on a prepared layer, therefore keeps INV.
    finder.Q.clear();
    finder.Q.add(tile(4, 5));
    finder.evalDijMap(false);
    EXPECT_EQ(tile(4, 7)->getDijDist(false), PathFinder::INV);
    utility::Array<Ref<Tile>> targets;
    targets.add(tile(0, 2));
    targets.add(tile(8, 2));
    finder.generateDijMap(targets, false);
    // Both targets lie four columns away at the same height, so the distance is 4 from either
    // side.
    EXPECT_EQ(tile(4, 2)->getDijDist(false), 4);
    EXPECT_EQ(finder.findSmallest(finder.tiles, false)->getDijDist(false), 0);
}

TEST_F(PathFinderTest, AStarEdges) {
    auto walker = vuz::make<Blocker>();
    walker->locomotion = vuz::make<HumanLocomotion>();
    // A path includes its start, so staying put gives one node, not zero.
    EXPECT_EQ(finder.getAStarPath(tile(4, 5), tile(4, 5), walker.get(), true, true, false)->size(), 1);
    // The fourth argument lets the path end beside the goal. The start already is beside it, so
    // the path is the start alone.
    auto beside = finder.getAStarPath(tile(4, 5), tile(5, 5), walker.get(), true, true, false);
    EXPECT_EQ(list(beside->nodes), "(4,5)");
    auto around = finder.getAStarPath(tile(4, 5), tile(4, 8), walker.get(), false, true, false);
    // Nodes, not steps: four steps through a neighbouring column give five nodes, where the
    // straight line would have four.
    EXPECT_EQ(around->size(), 5); // round the wall: one step more than the straight line
    EXPECT_EQ(at(around->begin()), "(4,5)");
    EXPECT_EQ(at(around->tail()), "(4,8)");
    for (auto &node : around->nodes)
        EXPECT_TRUE(node->isWalkable());
    // An exit is never crossed nor reached without allowExits, unless the path may end beside it.
    tile(6, 5)->addEntity(vuz::make<Exit>());
    EXPECT_TRUE(finder.getAStarPath(tile(4, 5), tile(6, 5), walker.get(), false, true, false)->isEmpty());
    // The last argument allows exits: start, one tile of column 5, then the exit itself. The next
    // call instead stops beside the exit, one node shorter.
    EXPECT_EQ(finder.getAStarPath(tile(4, 5), tile(6, 5), walker.get(), false, true, true)->size(), 3);
    EXPECT_EQ(finder.getAStarPath(tile(4, 5), tile(6, 5), walker.get(), true, true, false)->size(), 2);
    // Fliers cross lava.
    walker->locomotion = vuz::make<BirdLocomotion>();
    // Straight down over the lava at (4,4): three nodes, with no detour.
    EXPECT_EQ(finder.getAStarPath(tile(4, 5), tile(4, 3), walker.get(), false, true, true)->size(), 3);
    EXPECT_EQ(test::raised<vuz::StateException>([&] { finder.getMinF(PathFinder::Tiles()); }),
              "cannot find minimum of empty set");
}

TEST_F(PathFinderTest, BeamsStopAtWallsAndBlockersButNotBombs) {
    // The arguments after the tile are direction (0 up, 3 down), first step and last step. The
    // wall that stops the beam is still part of it.
    EXPECT_EQ(list(finder.getBeam(tile(4, 5), 0, 1, 5, false, false, nullptr)), "(4,6)");
    // The first flag lets the beam through walls, so only the last step, 3, ends it.
    EXPECT_EQ(list(finder.getBeam(tile(4, 5), 0, 1, 3, true, false, nullptr)), "(4,6)(4,7)(4,8)");
    EXPECT_EQ(list(finder.getBeam(tile(4, 5), 0, 0, 1, false, false, nullptr)), "(4,5)(4,6)");
    // Steps 2 to 4 inclusive give three tiles; a first step of 0, as in the line before, includes
    // the origin.
    EXPECT_EQ(list(finder.getBeam(tile(4, 5), 0, 2, 4, true, false, nullptr)), "(4,7)(4,8)(4,9)");
    // Lava does not stop a beam. Nine steps are asked for, but the board ends at (4,0) after five.
    EXPECT_EQ(list(finder.getBeam(tile(4, 5), 3, 1, 9, false, false, nullptr)), "(4,4)(4,3)(4,2)(4,1)(4,0)");
    auto blocker = vuz::make<Blocker>();
    tile(4, 2)->addEntity(blocker);
    EXPECT_EQ(list(finder.getBeam(tile(4, 5), 3, 1, 9, false, false, nullptr)), "(4,4)(4,3)(4,2)");
    // The last argument names an entity to ignore, so this blocker no longer stops the beam; the
    // second flag, in the next call, ignores blockers altogether.
    EXPECT_EQ(list(finder.getBeam(tile(4, 5), 3, 1, 9, false, false, blocker.get())), "(4,4)(4,3)(4,2)(4,1)(4,0)");
    EXPECT_EQ(list(finder.getBeam(tile(4, 5), 3, 1, 9, false, true, nullptr)), "(4,4)(4,3)(4,2)(4,1)(4,0)");
    tile(4, 2)->removeEntity(blocker);
    class BlockingBomb : public Bomb {
        // Being private does not matter, as the call is virtual. The bomb reports that it blocks,
        // yet the beam passes, so being a bomb must outweigh that answer.
        bool isBlocker() override { return true; }
    };
    tile(4, 2)->addEntity(vuz::make<BlockingBomb>());
    EXPECT_EQ(list(finder.getBeam(tile(4, 5), 3, 1, 9, false, false, nullptr)), "(4,4)(4,3)(4,2)(4,1)(4,0)");
}

TEST_F(PathFinderTest, RingsAndRanges) {
    // The order is that of a walk that starts from the down-left corner without listing it, and
    // comes back to it last.
    EXPECT_EQ(list(finder.getRing(tile(4, 5), 1)), "(3,5)(4,6)(5,5)(5,4)(4,4)(3,4)"); // UL, U, UR, DR, D, DL
    EXPECT_EQ(finder.getRing(tile(4, 5), 2).size(), 12u);
    EXPECT_TRUE(finder.getRing(tile(4, 5), 0).empty());
    EXPECT_EQ(list(finder.getRing(tile(0, 2), 1)), "");           // no down-left tile at the edge
    // From (7,4) the walk steps to (7,5) and (8,6); the next tile would be in column 9, so the
    // rest of the ring is lost, even tiles that are on the board.
    EXPECT_EQ(list(finder.getRing(tile(8, 5), 1)), "(7,5)(8,6)"); // cut short where it leaves the board
    EXPECT_EQ(list(T::getTilesInsideRange(tile(4, 5), 0, 0)), "(4,5)");
    EXPECT_EQ(list(T::getTilesInsideRange(tile(4, 5), 1, 1)), "(4,6)(5,5)(5,4)(4,4)(3,4)(3,5)");
    auto ring2 = T::getTilesInsideRange(tile(4, 5), 2, 2);
    EXPECT_EQ(ring2.size(), 12u);
    for (auto &t : ring2)
        EXPECT_EQ(t->getRange(tile(4, 5).get()), 2);
    // One fewer than the seven tiles of a full disc of radius 1. With a minimum of 0 the centre
    // counts, as the next line shows: 1 + 6 + 12 = 19.
    EXPECT_EQ(T::getTilesInsideRange(tile(4, 5), -1, 1).size(), 6u);
    EXPECT_EQ(T::getTilesInsideRange(tile(4, 5), 0, 2).size(), 19u);
}

TEST_F(PathFinderTest, SightLinesAndTilesBetween) {
    EXPECT_FALSE(finder.areTilesInLos(*tile(4, 5), *tile(4, 7), false)); // the wall between
    EXPECT_TRUE(finder.areTilesInLos(*tile(4, 5), *tile(4, 3), false));  // lava is seen through
    EXPECT_TRUE(finder.areTilesInLos(*tile(4, 5), *tile(4, 6), false));  // neighbours always
    EXPECT_TRUE(finder.areTilesInLos(*tile(4, 5), *tile(4, 5), false));
    // A line along the edge between the wall and a floor tile sees through the gap, until both are walls.
    EXPECT_TRUE(finder.areTilesInLos(*tile(3, 6), *tile(5, 6), false));
    tile(4, 7)->setTerrain(Terrain::ROCK());
    EXPECT_FALSE(finder.areTilesInLos(*tile(3, 6), *tile(5, 6), false));
    // Both ends are left out, and a wall in between is still listed: this is geometry, not sight.
    EXPECT_EQ(list(finder.getTilesBetween(*tile(4, 5), *tile(4, 7))), "(4,6)");
    // This line runs along the edge shared by two tiles, so both are returned.
    EXPECT_EQ(list(finder.getTilesBetween(*tile(4, 5), *tile(5, 6))), "(4,6)(5,5)");
    auto line = finder.getLine(*tile(4, 5), *tile(4, 8));
    // getLine includes both ends and runs from the target back to the start, so a caller walking
    // forward must reverse it.
    EXPECT_EQ(list(line), "(4,8)(4,7)(4,6)(4,5)");
}

TEST_F(PathFinderTest, MarksAndPaths) {
    finder.markOnlyTiles({tile(1, 2), tile(2, 2)});
    EXPECT_EQ(finder.countMarked(), 2);
    finder.markTiles({tile(3, 3)}, 4);
    EXPECT_EQ(tile(3, 3)->mark, 4);
    // Replaces all earlier marks: three tiles were marked before, one is afterwards.
    finder.markOnlyTiles({tile(5, 5)});
    EXPECT_EQ(finder.countMarked(), 1);
    finder.clearMarks();
    EXPECT_EQ(finder.countMarked(), 0);
    Path one(tile(1, 2));
    EXPECT_EQ(one.begin(), tile(1, 2));
    // There is no next tile, yet index still advances to 1.
    EXPECT_EQ(one.takeStep(), nullptr);
    EXPECT_EQ(one.index, 1);
    Path empty;
    EXPECT_EQ(empty.toString(), "Path[]");
    one.append(tile(1, 3));
    // Each node is followed by a separator, the last one included.
    EXPECT_EQ(one.toString(), "Path[" + tile(1, 2)->toString() + ", " + tile(1, 3)->toString() + ", ]");
    // A squared pixel distance: neighbouring columns are 26 apart and half a tile, 14, apart in
    // height, giving 676 + 196 = 872.
    EXPECT_EQ(PathFinder::estimateDist2(*tile(0, 2), *tile(1, 2)), 26.0f * 26 + 14 * 14);
    PathFinder::DistanceComparator nearer(tile(0, 2));
    // The nearer tile sorts first: (1,2) touches (0,2), while (3,3) is farther off.
    EXPECT_EQ(nearer.compare(tile(1, 2), tile(3, 3)), -1);
    EXPECT_EQ(nearer.compare(tile(3, 3), tile(1, 2)), 1);
}

TEST_F(PathFinderTest, TileListHelpers) {
    vuz::MathUtils::random_().setSeed(4);
    // A generator with the same seed predicts each draw, provided both are asked in the same order
    // and with the same bounds.
    vuz::RandomXS128 twin(4);
    std::vector<Ref<Tile>> five{tile(1, 2), tile(2, 2), tile(3, 3), tile(4, 5), tile(5, 5)};
    EXPECT_EQ(T::getRandomTileFromList(five), five[twin.nextInt(5)]);
    // Picked before the removal, which shortens the list and would shift the indices.
    auto picked = five[twin.nextInt(5)];
    EXPECT_EQ(T::removeRandomTileFromList(five), picked);
    EXPECT_EQ(five.size(), 4u);
    std::vector<Ref<Tile>> none;
    EXPECT_EQ(T::getRandomTileFromList(none), nullptr);
    EXPECT_EQ(T::removeRandomTileFromList(none), nullptr);
    // Equal next values prove that the calls on the empty list drew no random number, which would
    // have put the two generators out of step.
    EXPECT_EQ(vuz::MathUtils::random_().nextLong(), twin.nextLong());
    EXPECT_EQ(world.lines("error"), (std::vector<std::string>{"STATIC: can't get tile as list is empty",
                                                              "STATIC: can't remove tile as list is empty"}));
    T::setTerrain({tile(1, 2), tile(2, 2)}, Terrain::LAVA());
    EXPECT_EQ(&tile(2, 2)->getTerrain(), &Terrain::LAVA());
    std::vector<Ref<Tile>> places;
    auto body = vuz::make<Blocker>();
    T::addToListIfPathableBy(places, tile(2, 2), body); // lava takes it but cannot be lived on
    T::addToListIfPathableBy(places, tile(4, 6), body); // a wall takes nothing
    T::addToListIfPathableBy(places, tile(3, 3), body);
    EXPECT_EQ(list(places), "(3,3)");
}

} // namespace
} // namespace zerel
