/*
 * Checks where a NinePatchDrawable gets its sizes: from the patch when one is set, from the source
 * drawable when copied or tinted.
 */
#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"

#include <gtest/gtest.h>

#include "support/scene/TexturedTest.h"
#include "vuz/graphics/g2d/NinePatch.h"

namespace vuz {
namespace {

using NinePatchDrawableTest = test::TexturedTest;

TEST_F(NinePatchDrawableTest, SizesAndBordersComeFromThePatch) {
    // The patch is split at 4, 6, 3, 5 and padded by 7, 8, 9, 10. With all values different,
    // borders read from the splits would show up at once.
    auto patch = make<NinePatch>(region(0, 0, 30, 20), 4, 6, 3, 5);
    patch->setPadding(7, 8, 9, 10);
    auto drawable = make<NinePatchDrawable>(patch);
    EXPECT_EQ(drawable->getMinWidth(), 30);
    EXPECT_EQ(drawable->getMinHeight(), 20);
    EXPECT_EQ(drawable->getLeftWidth(), 7);
    EXPECT_EQ(drawable->getRightWidth(), 8);
    EXPECT_EQ(drawable->getTopHeight(), 9);
    EXPECT_EQ(drawable->getBottomHeight(), 10);

    // Taking the patch away keeps the sizes it gave.
    drawable->setPatch(nullptr);
    EXPECT_EQ(drawable->getMinWidth(), 30);
    EXPECT_EQ(drawable->getLeftWidth(), 7);
}

TEST_F(NinePatchDrawableTest, CopyKeepsTheSourceSizesAndTintMakesANewPatch) {
    auto patch = make<NinePatch>(region(0, 0, 30, 20), 4, 6, 3, 5);
    auto drawable = make<NinePatchDrawable>(patch);
    // A width of 99 disagrees with the patch's 30, so it tells whether a copy reads the source or
    // recomputes from the patch.
    drawable->setMinWidth(99);
    NinePatchDrawable copy(*drawable);
    EXPECT_EQ(copy.getPatch(), patch);
    EXPECT_EQ(copy.getMinWidth(), 99);

    auto tinted = drawable->tint(Color(0, 0, 1, 1));
    EXPECT_NE(tinted->getPatch(), patch);
    EXPECT_EQ(tinted->getPatch()->getColor(), Color(0, 0, 1, 1));
    EXPECT_EQ(tinted->getMinWidth(), 99);
    // Tinting colours a new patch, because others may share the first one.
    EXPECT_EQ(patch->getColor(), Color(1, 1, 1, 1));
}

} // namespace
} // namespace vuz
