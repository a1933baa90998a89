/*
 * Checks the arithmetic that fits a world into a window, from the bare scaling rules up to
 * viewports with a camera. The first test feeds sizes straight into each rule; the next ones pass
 * a window size to update and read back the screen area, gutters and world size. The last one
 * follows a point from window to world coordinates and back, which depends on the camera having
 * been centred first.
 */
#include "vuz/scenes/viewport/Viewport.h"

#include <gtest/gtest.h>

#include "support/scene/SceneFixture.h"
#include "vuz/graphics/Camera.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/viewport/Scaling.h"
#include "vuz/scenes/viewport/ScalingViewport.h"
#include "vuz/scenes/viewport/ScreenViewport.h"

namespace vuz {
namespace {

// Take a source of 100 by 50 in a target of 400 by 400. Fit uses the smaller factor, 4, and gives
// 400 by 200; fill uses the larger, 8, and gives 800 by 400. Contain acts like fit but does not
// enlarge, so 100 by 50 stays while 800 by 400 shrinks to 400 by 200. The X and Y forms look at
// one axis: fillX keeps the ratio, stretchX leaves the height alone.
TEST(ScalingTest, TheNineRules) {
    struct Case {
        const char *name;
        const Scaling &scaling;
        float sw, sh, tw, th, x, y;
    };
    for (const Case &c : {Case{"fit", Scaling::fit, 100, 50, 400, 400, 400, 200},
                          Case{"contain", Scaling::contain, 100, 50, 400, 400, 100, 50},
                          Case{"contain shrinks", Scaling::contain, 800, 400, 400, 400, 400, 200},
                          Case{"fill", Scaling::fill, 100, 50, 400, 400, 800, 400},
                          Case{"fillX", Scaling::fillX, 100, 50, 400, 300, 400, 200},
                          Case{"fillY", Scaling::fillY, 100, 50, 400, 300, 600, 300},
                          Case{"stretch", Scaling::stretch, 100, 50, 400, 300, 400, 300},
                          Case{"stretchX", Scaling::stretchX, 100, 50, 400, 300, 400, 50},
                          Case{"stretchY", Scaling::stretchY, 100, 50, 400, 300, 100, 300},
                          Case{"none", Scaling::none, 100, 50, 400, 300, 100, 50},
                          Case{"equal ratios use the height", Scaling::fit, 100, 50, 200, 100, 200, 100}}) {
        SCOPED_TRACE(c.name);
        Vector2 &result = c.scaling.apply(c.sw, c.sh, c.tw, c.th);
        EXPECT_FLOAT_EQ(result.x, c.x);
        EXPECT_FLOAT_EQ(result.y, c.y);
    }
}

class ViewportTest : public test::SceneTest {};

// For 800 by 480 in 1024 by 768 the factor is 1.28, so the height is 614.4, cut to 614, and the
// offset is (768 - 614) / 2 = 77. In 1024 by 480 the factor is 1 and the spare 224 pixels split
// into 112 on each side.
TEST_F(ViewportTest, ScalingViewportsLetterboxInTheMiddle) {
    struct Case {
        const char *name;
        const Scaling &scaling;
        float worldWidth, worldHeight;
        int windowWidth, windowHeight;
        int x, y, width, height;
    };
    for (const Case &c : {Case{"fit taller", Scaling::fit, 800, 480, 1024, 768, 0, 77, 1024, 614},
                          Case{"fit wider", Scaling::fit, 800, 480, 1024, 480, 112, 0, 800, 480},
                          Case{"stretch", Scaling::stretch, 300, 200, 1024, 768, 0, 0, 1024, 768}}) {
        SCOPED_TRACE(c.name);
        app.graphics().setSize(c.windowWidth, c.windowHeight);
        auto viewport = make<ScalingViewport>(c.scaling, c.worldWidth, c.worldHeight);
        viewport->update(c.windowWidth, c.windowHeight, true);
        EXPECT_EQ(viewport->getScreenX(), c.x);
        EXPECT_EQ(viewport->getScreenY(), c.y);
        EXPECT_EQ(viewport->getScreenWidth(), c.width);
        EXPECT_EQ(viewport->getScreenHeight(), c.height);
        EXPECT_EQ(viewport->getWorldWidth(), c.worldWidth);
        EXPECT_EQ(viewport->getLeftGutterWidth(), c.x);
        EXPECT_EQ(viewport->getBottomGutterHeight(), c.y);
        EXPECT_EQ(viewport->getTopGutterY(), c.y + c.height);
        EXPECT_EQ(viewport->getTopGutterHeight(), c.windowHeight - (c.y + c.height));
        EXPECT_EQ(viewport->getRightGutterWidth(), c.windowWidth - (c.x + c.width));
    }
}

TEST_F(ViewportTest, ScreenViewportsFollowTheWindow) {
    auto viewport = make<ScreenViewport>();
    viewport->update(1024, 768);
    EXPECT_EQ(viewport->getScreenWidth(), 1024);
    EXPECT_EQ(viewport->getWorldWidth(), 1024);
    EXPECT_EQ(viewport->getWorldHeight(), 768);
    // Half a unit per pixel turns 1024 by 768 pixels into a world of 512 by 384; the new factor is
    // read back after another update.
    viewport->setUnitsPerPixel(0.5f);
    viewport->update(1024, 768);
    EXPECT_EQ(viewport->getWorldWidth(), 512);
    EXPECT_EQ(viewport->getWorldHeight(), 384);
}

TEST_F(ViewportTest, CentringMovesTheCameraAndUnprojectFlipsY) {
    auto viewport = make<ScreenViewport>();
    // Passing false leaves the camera where it was, at 0, so the move seen below is the work of
    // apply(true).
    viewport->update(WIDTH, HEIGHT, false);
    EXPECT_EQ(viewport->getCamera().position.x, 0);
    viewport->apply(true);
    EXPECT_EQ(viewport->getCamera().position.x, WIDTH / 2);
    EXPECT_EQ(viewport->getCamera().position.y, HEIGHT / 2);
    // Window coordinates run downwards, so (0, 0) is the top left corner, which lies at y = HEIGHT
    // in the world.
    Vector2 topLeft(0, 0);
    viewport->unproject(topLeft);
    EXPECT_NEAR(topLeft.x, 0, 1e-3f);
    EXPECT_NEAR(topLeft.y, HEIGHT, 1e-3f);
    // This is no exact inverse of unproject: the result counts upwards from the bottom, so y stays
    // at HEIGHT instead of returning to 0.
    viewport->project(topLeft);
    EXPECT_NEAR(topLeft.y, HEIGHT, 1e-3f); // y up
}

} // namespace
} // namespace vuz
