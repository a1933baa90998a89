/*
 * Checks the board of hexagonal tiles: its layout and drawing order, the conversions between
 * coordinates, indices, directions, angles and screen points, and the terrain that a layout's
 * characters stand for. A tile is addressed by its column r and its row s, which counts upwards.
 * Level::sortedTileList is shared by the whole program and filled by building a level, so each
 * test builds its board before reading it. The last test draws the board in both arts and stores
 * the pictures.
 */
#include "engine/world/Level.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/LevelLayout.h"
#include "support/game/Board.h"
#include "support/game/GameFixture.h"
#include "support/game/Raised.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {
namespace {

using vuz::Ref;

std::string placeOf(const Ref<Tile> &tile) {
    return tile ? "(" + std::to_string(tile->r) + "," + std::to_string(tile->s) + ")" : "null";
}

// Every playing cell a floor but (4, 6) a wall and (4, 4) lava.
Ref<LevelLayout> wallAndLava() {
    // Each string is a column, from left to right, and its first character is the lowest cell. The
    // fifth string is column 4, where index 4 holds the lava and index 6 the wall. The lengths 7,
    // 8, 9, 10, 11, 10, 9, 8, 7 add up to the 79 playing cells.
    return LevelLayout::create911({"       ", "        ", "         ", "          ", "    ~ #    ", "          ",
                                   "         ", "        ", "       "});
}

TEST(LevelTest, PlainBoard) {
    test::GameFixture world;
    // Without a layout all playing cells become floor.
    auto level = world.buildLevel(nullptr);
    auto &sorted = Level::sortedTileList();
    ASSERT_EQ(sorted.size(), 79u);
    for (auto &tile : sorted)
        ASSERT_EQ(&tile->getTerrain(), &Terrain::FLOOR());
    // The grid is a full rectangle while column 0 has ground only from row 2 to 8. The cells
    // outside that range exist and carry the null terrain, whereas a column beyond the grid raises
    // an exception.
    EXPECT_TRUE(level->getTileAtRS(0, 0)->hasNullTerrain());
    EXPECT_TRUE(level->getTileAtRS(0, 10)->hasNullTerrain());
    // Highest on screen first; equal heights keep the column order.
    EXPECT_EQ(placeOf(sorted[0]), "(4,10)");
    // Both stand half a row below (4,10), so their heights are equal and the left column comes
    // first.
    EXPECT_EQ(placeOf(sorted[1]), "(3,9)");
    EXPECT_EQ(placeOf(sorted[2]), "(5,9)");
    for (size_t i = 1; i < sorted.size(); i++)
        ASSERT_GE(sorted[i - 1]->getY(), sorted[i]->getY());
    EXPECT_EQ(test::raised<vuz::IndexException>([&] { level->getTileAtRS(9, 0); }), "no tile at 9,0");
}

TEST(LevelTest, CoordinatesAndIndex) {
    test::GameFixture world;
    auto level = world.buildLevel(nullptr);
    auto tile = level->getTileAtRS(4, 10);
    EXPECT_EQ(tile->u, 4);
    EXPECT_EQ(tile->v, 8);
    EXPECT_EQ(tile->w, -12);
    // The index is r * 100 + s: (4,10) gives 410 and (0,2) gives 2.
    EXPECT_EQ(tile->getIndex(), 410);
    EXPECT_EQ(level->getTileAtIndex(410), tile);
    EXPECT_EQ(level->getTileAtRS(0, 2)->getIndex(), 2);
    EXPECT_EQ(level->getTileAtUV(4, 8), tile);
    // Eight columns take eight steps, and no more are needed because the row is the same.
    EXPECT_EQ(level->getTileAtRS(0, 2)->getRange(level->getTileAtRS(8, 2).get()), 8);
    EXPECT_EQ(tile->getRange(tile.get()), 0);
    EXPECT_TRUE(std::isinf(level->getTileAtRS(4, 5)->getSlope(level->getTileAtRS(4, 6).get())));
    EXPECT_GT(level->getTileAtRS(4, 5)->getSlope(level->getTileAtRS(4, 6).get()), 0);
    EXPECT_LT(tile->getSlope(tile.get()), 0);
    // The slope is the change of v over the change of u. In even columns v is s - r / 2, so (4,5)
    // has v 3, (6,4) has v 1 and (6,6) has v 3: that makes -2 / 2 = -1 and 0 / 2 = 0. Within one
    // column u does not change, hence the infinite slope above.
    EXPECT_EQ(level->getTileAtRS(4, 5)->getSlope(level->getTileAtRS(6, 4).get()), -1.0f);
    EXPECT_EQ(level->getTileAtRS(4, 5)->getSlope(level->getTileAtRS(6, 6).get()), 0.0f);
    EXPECT_EQ(tile->toString().rfind("Tile(4,10)@", 0), 0u);
}

TEST(LevelTest, Neighbours) {
    test::GameFixture world;
    auto level = world.buildLevel(nullptr);
    // The two rows cover an even and an odd column. Odd columns stand half a row higher, so
    // up-right of (4,5) is (5,5) but up-right of (3,5) is (4,6).
    struct Case {
        int r, s;
        std::vector<std::string> dirs; // U, UR, DR, D, DL, UL
    } cases[] = {{4, 5, {"(4,6)", "(5,5)", "(5,4)", "(4,4)", "(3,4)", "(3,5)"}},
                 {3, 5, {"(3,6)", "(4,6)", "(4,5)", "(3,4)", "(2,5)", "(2,6)"}}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.r * 100 + c.s);
        auto tile = level->getTileAtRS(c.r, c.s);
        for (int dir = 0; dir < 6; dir++) {
            EXPECT_EQ(placeOf(tile->getTileInDir(dir)), c.dirs[dir]);
            // The way back must give the same number, so that directions and tiles can be
            // converted either way.
            EXPECT_EQ(tile->getDirOfTile(tile->getTileInDir(dir).get()), dir);
        }
    }
    // A grid cell without ground is a neighbour but no tile in that direction.
    auto corner = level->getTileAtRS(0, 2);
    EXPECT_EQ(corner->getTileInDir(Tile::Dir::D), nullptr);
    EXPECT_TRUE(corner->isNeighbour(level->getTileAtRS(0, 1).get()));
    EXPECT_EQ(corner->getNeighbours().size(), 4u); // off the grid to the left
    EXPECT_EQ(test::raised<vuz::ArgumentException>([&] { corner->getTileInDir(6); }), "dir out of range: 6");
    EXPECT_EQ(test::raised<vuz::ArgumentException>([&] { corner->getTileInDir(Tile::Dir::NULL_); }),
              "dir out of range: -1");
    // Three steps up from row 5 end at row 8. Nine steps would end at row 14, outside the grid,
    // which gives null and not an exception.
    EXPECT_EQ(placeOf(level->getTileAtRS(4, 5)->getTileInDirAndDist(0, 3)), "(4,8)");
    EXPECT_EQ(placeOf(level->getTileAtRS(4, 5)->getTileInDirAndDist(0, 9)), "null");
}

TEST(LevelTest, DrawingPositionsPerArt) {
    struct Case {
        bool saTiles, large;
        float x1, y1, x2, y2;
    } cases[] = {{true, false, 26, 14, 52, 0}, {true, true, 32, 17, 64, 0}, {false, false, 13, 7, 26, 0}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.saTiles * 2 + c.large);
        test::GameFixture world(c.saTiles);
        // The size is set for tiles as a whole and must be chosen before the level is built with
        // it. The last case sets it back to small, so later tests start from there.
        Tile::resize(c.large);
        auto level = world.buildLevel(nullptr);
        EXPECT_EQ(level->getTileAtRS(1, 0)->getX(), c.x1);
        EXPECT_EQ(level->getTileAtRS(1, 0)->getY(), c.y1);
        // Column 2 is even again and returns to height 0; only odd columns are raised, by half a
        // row.
        EXPECT_EQ(level->getTileAtRS(2, 0)->getX(), c.x2);
        EXPECT_EQ(level->getTileAtRS(2, 0)->getY(), c.y2);
    }
}

TEST(LevelTest, PointToTile) {
    test::GameFixture world;
    auto level = world.buildLevel(nullptr);
    struct Case {
        float x, y;
        bool strict;
        std::string tile;
    } cases[] = {
        {104, 140, true, "(4,5)"}, // a centre
        {108, 133, true, "(4,5)"}, // near it
        {13, 0, true, "null"},     // between two column centres
        {13, 0, false, "(1,0)"},   // rounded
        {130, 154, true, "(5,5)"}, // an odd column is half a row higher
        {-100, 10, false, "null"}, // off the grid
        {100, 400, false, "null"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Columns are 26 pixels apart and rows 28. The point (13,0) lies exactly between columns 0
        // and 1: strict refuses it, otherwise 13 / 26 = 0.5 rounds up to column 1.
        EXPECT_EQ(placeOf(level->getTileAtXY(c.x, c.y, c.strict)), c.tile);
    }
    // Only the points off the grid are logged: -100 / 26 rounds to column -4, and 400 / 28 rounds
    // to row 14. A strict miss stays silent.
    EXPECT_EQ(world.lines("error"), (std::vector<std::string>{"zerel::Level: r= -4 is out of bounds",
                                                              "zerel::Level: s= 14 is out of bounds"}));
}

TEST(LevelTest, AnglesToDirections) {
    test::GameFixture world;
    auto level = world.buildLevel(wallAndLava().get());
    auto tile = [&](int r, int s) { return level->getTileAtRS(r, s).get(); };
    // Straight up through the wall's raised sprite is still 0.
    EXPECT_EQ(tile(4, 5)->getAngleToTile(tile(4, 6)), 0);
    EXPECT_EQ(tile(4, 5)->getDirOfTile(tile(4, 8), false), 0);
    // Neither neighbour nor diagonal, 20 degrees off: refused unless randomised.
    EXPECT_EQ(tile(4, 4)->getDirOfTile(tile(5, 6), false), -1);
    // The target is 26 pixels right and 70 up, closer to straight up than to the next direction at
    // 60 degrees, so 0 is the answer.
    EXPECT_EQ(tile(4, 4)->getDirOfTile(tile(5, 6), true), 0);
    EXPECT_EQ(Tile::roundAngleToDir(149), 2);
    // Directions are 60 degrees wide and wrap round: 330 / 60 = 5.5 rounds to 6, which is 0 again.
    EXPECT_EQ(Tile::roundAngleToDir(330), 0);
    // The target lies at 90 degrees, halfway between directions 1 and 2; rounding down settles on
    // 1 without a draw.
    EXPECT_EQ(tile(4, 5)->getDirOfTileRoundedDown(tile(6, 5)), 1);
    // A diagonal: one draw picks a side.
    EXPECT_TRUE(tile(4, 5)->isDiagonal(tile(5, 6)));
    EXPECT_FALSE(tile(4, 5)->isDiagonal(tile(4, 5)));
    EXPECT_EQ(tile(4, 5)->getDirOfTile(tile(5, 6), false), -1);
    vuz::MathUtils::random_().setSeed(9);
    // A second generator with the same seed foretells the draws, so the outcome can be checked
    // exactly although it is random.
    vuz::RandomXS128 twin(9);
    for (int i = 0; i < 6; i++) {
        int expected = twin.nextBoolean() ? 1 : 0; // 30 degrees: between up and up-right
        EXPECT_EQ(tile(4, 5)->getDirOfTile(tile(5, 6), true), expected);
    }
    // The next numbers still agree, which proves that each diagonal cost exactly one draw. A draw
    // more or less would shift all later random numbers of a game.
    EXPECT_EQ(vuz::MathUtils::random_().nextLong(), twin.nextLong());
}

TEST(LevelTest, LayoutCharacters) {
    test::GameFixture world;
    auto layout = LevelLayout::create911({"  .    ", "$       ", "         ", "          ", "    ~ #    ", "          ",
                                          "   ^     ", "        ", "       "});
    auto level = world.buildLevel(layout.get());
    EXPECT_EQ(&level->getTileAtRS(4, 6)->getTerrain(), &Terrain::ROCK());
    EXPECT_EQ(&level->getTileAtRS(4, 4)->getTerrain(), &Terrain::LAVA());
    EXPECT_EQ(level->availableTiles.size(), 1u);
    // Column 0 starts at row 2, so the dot at index 2 of the first string is (0,4). Column 1
    // starts at row 1, which puts the start, at index 0, on (1,1).
    EXPECT_EQ(placeOf(level->availableTiles[0]), "(0,4)");
    EXPECT_EQ(placeOf(level->startTile), "(1,1)");
    EXPECT_EQ(placeOf(level->exitTile), "(6,4)");
    EXPECT_EQ(Level::sortedTileList().size(), 79u);
}

TEST(LevelTest, AnEntityOutlivingItsBoardIsLeftWithoutATile) {
    test::Board board;
    board.place(board.player, 4, 5);
    board.world().level = nullptr;
    board.level = nullptr;
    // The list holds references to the old tiles too, so they are released only when it is emptied
    // as well as both level references.
    Level::sortedTileList().clear();
    board.fixture.buildLevel(nullptr);
    EXPECT_FALSE(board.player->hasTile());
    EXPECT_TRUE(board.player->setAndMoveToTile(board.world().level->getTileAtRS(2, 3).get()));
}

// Draws the board of a layout as the world does, in drawing order, and keeps a picture of it.
TEST(LevelTest, BoardPictureInBothArts) {
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles);
        test::GameFixture world(saTiles);
        auto level = world.buildLevel(wallAndLava().get());
        auto &gl = world.scope.context.gl();
        // Opaque black is the colour of uncovered pixels, which the sampling below looks for as
        // 0x000000ff.
        gl.glClearColor(0, 0, 0, 1);
        gl.glClear(0x4000);
        vuz::SpriteBatch batch;
        // The view begins at (-16,-14), so a tile's position plus 16 and 14 is its pixel in the
        // picture.
        batch.getProjectionMatrix().setToOrtho2D(-16, -14, 256, 320);
        batch.begin();
        level->render(batch, 0);
        level->getTileAtRS(4, 5)->setTargeting(Tile::TargetingState::PATH);
        level->renderOverlay(batch, 0.4f);
        // The batch must be ended before the pixels are read, as drawing may still be waiting in
        // it until then.
        batch.end();
        // Every playing cell shows ground: sample each tile's centre, which no other tile covers.
        auto pixels = world.scope.context.pixels();
        for (auto &tile : Level::sortedTileList()) {
            int px = static_cast<int>(tile->getX()) + 16, py = static_cast<int>(tile->getY()) + 14;
            ASSERT_NE(world.scope.context.pixel(px, py), 0x000000ffu) << tile->toString();
        }
        auto picture = vuz::make<vuz::Pixmap>(256, 320, vuz::Pixmap::Format::RGBA8888);
        // The rows are read from the bottom up while a pixmap counts from the top, hence 319 - y.
        for (int y = 0; y < 320; y++)
            for (int x = 0; x < 256; x++)
                picture->drawPixel(x, 319 - y, static_cast<int32_t>(pixels[static_cast<size_t>(y) * 256 + x]));
        std::filesystem::create_directories(ZEREL_SCREENSHOT_DIR);
        vuz::PixmapIO::writePNG(world.files.absolute(std::string(ZEREL_SCREENSHOT_DIR) +
                                                     (saTiles ? "/board-current-art.png" : "/board-legacy-art.png")),
                                *picture);
        batch.dispose();
    }
}

} // namespace
} // namespace zerel
