#include "engine/WorldCamera.h"

#include <gtest/gtest.h>

#include "engine/HUD/HUD.h"
#include "engine/entity/Player.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "support/game/Board.h"
#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/math/Rectangle.h"

namespace zerel {
namespace {

using vuz::Ref;

class WorldCameraTest : public ::testing::Test {
protected:
    ~WorldCameraTest() override { HUD::imageScale = 1; }
    WorldCamera &camera() { return *board.world().camera; }
    test::Board board;
};

TEST_F(WorldCameraTest, TheScreenCentreIsTheBoardsMiddleAtAnyZoom) {
    for (int zoom : {1, 2}) {
        SCOPED_TRACE(zoom);
        HUD::imageScale = zoom;
        EXPECT_EQ(camera().resize(256, 320, vuz::Rectangle(0, 0, 256, 320)), zoom);
        EXPECT_FALSE(camera().moving); // centred without animation
        EXPECT_FLOAT_EQ(camera().cameraXOffset, 104);
        EXPECT_FLOAT_EQ(camera().cameraYOffset, 126);
        EXPECT_EQ(camera().getTileAtScreen(128, 160), board.tile(4, 5));
        EXPECT_FLOAT_EQ(camera().viewportWidth, 256.0f / zoom);
    }
    // One tile up on screen is one tile up on the board.
    HUD::imageScale = 1;
    camera().resize(256, 320, vuz::Rectangle(0, 0, 256, 320));
    EXPECT_EQ(camera().getTileAtScreen(128, 160 - 28 - 14), board.tile(4, 6));
    EXPECT_EQ(camera().getTileAtScreen(128 + 26, 160 - 28, true), board.tile(5, 5));
    EXPECT_EQ(camera().getTileAtScreen(128 + 26, 160 - 14, true), nullptr); // between two centres
}

TEST_F(WorldCameraTest, LargeTilesNeedTheWholeBoardToFit) {
    struct Case {
        bool saTiles;
        float width, height;
        bool large;
    } cases[] = {
        {true, 297, 374, true},                                   // 8 x 32 + 40 wide, half a pixel off centre
        {true, 296, 374, false},                                  // one pixel narrower: the board would cross a side
        {true, 297, 373, false},    {true, 297.9f, 374.9f, true}, // 11 x 34 high; the safe area is truncated
        {false, 2000, 2000, false},                               // the legacy art has no large tiles
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        board.fixture.setSaTiles(c.saTiles);
        camera().resize(400, 400, vuz::Rectangle(0, 0, c.width, c.height));
        EXPECT_EQ(Tile::large, c.large);
    }
    Tile::resize(false);
}

// The large tiles after a detour through a size with normal ones: the board's middle and the tutorial's hand are
// where a first resize to the large tiles puts them, not where the normal tiles stood.
TEST_F(WorldCameraTest, ASizeChoosingLargeTilesAfterNormalOnesCentresTheLargeBoard) {
    const vuz::Rectangle large(0, 0, 400, 400), normal(0, 0, 200, 400);
    board.player->setTutorialTileTappy(board.at(4, 8));
    // Settled at the large tiles: the second resize starts from them.
    camera().resize(400, 400, large);
    camera().resize(400, 400, large);
    ASSERT_TRUE(Tile::large);
    const float x = camera().cameraXOffset, y = camera().cameraYOffset;
    const Ref<Tile> middle = camera().getTileAtScreen(200, 200);
    camera().resize(400, 400, normal);
    ASSERT_FALSE(Tile::large);
    camera().resize(400, 400, large);
    EXPECT_FLOAT_EQ(camera().cameraXOffset, x);
    EXPECT_FLOAT_EQ(camera().cameraYOffset, y);
    EXPECT_EQ(camera().getTileAtScreen(200, 200), middle);
    EXPECT_EQ(Player::tappySprite->x, board.at(4, 8)->x);
    EXPECT_EQ(Player::tappySprite->y, board.at(4, 8)->y);
    Tile::resize(false);
}

TEST_F(WorldCameraTest, SmoothingStopsNearTheTarget) {
    camera().resize(256, 320, vuz::Rectangle(0, 0, 256, 320));
    auto &cam = camera();
    cam.update(0.5f); // no target: nothing moves
    EXPECT_FLOAT_EQ(cam.cameraXOffset, 104);
    // The limits are pinned: every target is the centre.
    cam.setTarget(board.at(0, 2));
    EXPECT_FLOAT_EQ(cam.targetX, 104);
    // With room to move, each frame covers 4 x delta of the way.
    cam.minX = -1000;
    cam.maxX = 1000;
    cam.setTarget(204, 126);
    cam.update(0.1f);
    EXPECT_FLOAT_EQ(cam.cameraXOffset, 104 + 0.4f * 100);
    EXPECT_TRUE(cam.moving);
    int frames = 1;
    while (cam.moving && frames < 100) {
        cam.update(0.1f);
        frames++;
    }
    EXPECT_LT(frames, 100);
    EXPECT_LT(204 - cam.cameraXOffset, 2.0f);
    EXPECT_GT(204 - cam.cameraXOffset, 1.0f); // it stops short rather than landing exactly
    EXPECT_FLOAT_EQ(cam.camera->position.x, cam.cameraXOffset + 0.00001f);
}

} // namespace
} // namespace zerel
