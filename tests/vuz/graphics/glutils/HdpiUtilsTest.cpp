/*
 * Checks how HdpiUtils turns logical coordinates into back buffer pixels, by changing the sizes of
 * a fake Graphics and reading the arguments that reach GL.
 */
#include "vuz/graphics/glutils/HdpiUtils.h"

#include <gtest/gtest.h>

#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"

namespace vuz {
namespace {

TEST(HdpiUtilsTest, LogicalCoordinatesScaleToTheBackBuffer) {
    test::GLContext context;
    test::TestGraphics graphics(375, 667);
    graphics.backBufferWidth = 750;
    graphics.backBufferHeight = 1334;
    auto &recorder = context.record();
    HdpiUtils::glViewport(0, 0, 375, 667);
    HdpiUtils::glScissor(1, 2, 3, 4);
    // With equal sizes the values pass through unchanged.
    graphics.backBufferWidth = 375;
    graphics.backBufferHeight = 667;
    HdpiUtils::glViewport(0, 0, 375, 667);
    HdpiUtils::setMode(HdpiMode::Pixels);
    // The back buffer is twice as wide again, yet Pixels mode must not scale.
    graphics.backBufferWidth = 750;
    HdpiUtils::glViewport(0, 0, 10, 10);
    // The mode is static, so it is put back for the tests that follow.
    HdpiUtils::setMode(HdpiMode::Logical);
    ASSERT_EQ(recorder.calls.size(), 4u);
    EXPECT_EQ(recorder.calls[0].args, "0, 0, 750, 1334");
    EXPECT_EQ(recorder.calls[1].args, "2, 4, 6, 8");
    EXPECT_EQ(recorder.calls[2].args, "0, 0, 375, 667");
    EXPECT_EQ(recorder.calls[3].args, "0, 0, 10, 10");
    context.stopRecording();
}

TEST(HdpiUtilsTest, ConversionsTruncate) {
    test::TestGraphics graphics(375, 667);
    graphics.backBufferWidth = 1125;
    // 1 * 1125 / 375 is 3; the other way, 1 * 375 / 1125 is a third, which becomes 0.
    EXPECT_EQ(HdpiUtils::toBackBufferX(1), 3);
    EXPECT_EQ(HdpiUtils::toLogicalX(1), 0);
    EXPECT_EQ(hdpiModeValueOf("Pixels"), HdpiMode::Pixels);
}

} // namespace
} // namespace vuz
