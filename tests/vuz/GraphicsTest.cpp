/*
 * Checks the figures and texts that Graphics derives from its raw values, using a test double
 * whose pixel density and buffer size can be set directly.
 */
#include "vuz/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/ErrorMessage.h"
#include "support/TestGraphics.h"

namespace vuz {
namespace {

TEST(GraphicsTest, DensityFallsBackToOneForUnusableFigures) {
    test::TestGraphics graphics;
    // Density is pixels per inch over 160, so 320 gives 2 and 160 gives 1. Zero, negative, NaN and
    // infinite figures all give 1.
    struct Case {
        float ppi;
        float density;
    } cases[] = {{320, 2}, {160, 1}, {0, 1}, {-5, 1}, {NAN, 1}, {INFINITY, 1}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.ppi);
        graphics.ppiX = c.ppi;
        EXPECT_EQ(graphics.getDensity(), c.density);
    }
}

TEST(GraphicsTest, BackBufferScaleIsPixelsPerLogicalUnit) {
    test::TestGraphics graphics(375, 667);
    // 1125 buffer pixels over a logical width of 375 give 3.
    graphics.backBufferWidth = 1125;
    EXPECT_EQ(graphics.getBackBufferScale(), 3);
}

TEST(GraphicsTest, TextForms) {
    EXPECT_EQ(Graphics::DisplayMode(1920, 1080, 60, 32).toString(), "1920x1080, bpp: 32, hz: 60");
    EXPECT_EQ(Graphics::BufferFormat(8, 8, 8, 8, 16, 0, 0, false).toString(),
              "r: 8, g: 8, b: 8, a: 8, depth: 16, stencil: 0, num samples: 0, coverage sampling: false");
    EXPECT_EQ(Graphics::valueOf("iOSGL"), Graphics::GraphicsType::iOSGL);
    EXPECT_EQ(Cursor::nameOf(Cursor::valueOf("NotAllowed")), "NotAllowed");
    EXPECT_EQ(test::errorMessageOf([] { Cursor::valueOf("Pointer"); }),
              "No enum constant vuz::Cursor::SystemCursor.Pointer");
}

} // namespace
} // namespace vuz
