/*
 * Covers how a region's size becomes the drawable's minimum size, what copying and tinting carry
 * over, and which arguments reach the batch. The minimum size follows the region, while borders
 * and name are state of their own, so each operation is checked for both. Drawing is judged by the
 * argument lists that the fixture's batch records.
 */
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"

#include <gtest/gtest.h>

#include "support/scene/TexturedTest.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/scenes/scene2d/utils/SpriteDrawable.h"

namespace vuz {
namespace {

using TextureRegionDrawableTest = test::TexturedTest;

TEST_F(TextureRegionDrawableTest, MinimumSizeIsTheRegionsAndANullRegionKeepsIt) {
    auto drawable = make<TextureRegionDrawable>(region(0, 0, 24, 16));
    EXPECT_EQ(drawable->getMinWidth(), 24);
    EXPECT_EQ(drawable->getMinHeight(), 16);
    EXPECT_EQ(drawable->getLeftWidth() + drawable->getRightWidth() + drawable->getTopHeight() +
                  drawable->getBottomHeight(),
              0);
    // A null region has no size to offer, so the minimum size from the last real region has to
    // stay.
    drawable->setRegion(nullptr);
    EXPECT_EQ(drawable->getMinWidth(), 24);
    EXPECT_EQ(drawable->getMinHeight(), 16);
}

TEST_F(TextureRegionDrawableTest, CopyTakesTheRegionSizeAgain) {
    auto source = make<TextureRegionDrawable>(region(0, 0, 24, 16));
    // A minimum of 1 by 1 differs from the region's 24 by 16, so the copy shows which of the two
    // it takes. The border and the name do come from the source.
    source->setMinSize(1, 1);
    source->setLeftWidth(3);
    source->setName("icon");
    TextureRegionDrawable copy(*source);
    EXPECT_EQ(copy.getRegion(), source->getRegion());
    EXPECT_EQ(copy.getMinWidth(), 24);
    EXPECT_EQ(copy.getLeftWidth(), 3);
    EXPECT_EQ(copy.getName(), "icon");
}

TEST_F(TextureRegionDrawableTest, TintGivesASpriteDrawableOfTheSameSizesWithoutTheName) {
    struct Case {
        const char *name;
        Ref<TextureRegion> region;
        // An atlas region must be tinted through an AtlasSprite, and a plain region must not.
        bool atlasSprite;
    } cases[] = {
        {"plain region", region(0, 0, 24, 16), false},
        {"atlas region", make<TextureAtlas::AtlasRegion>(texture, 0, 0, 24, 16), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto drawable = make<TextureRegionDrawable>(c.region);
        drawable->setName("icon");
        // The order is top, left, bottom, right; four different numbers expose any two sides being
        // mixed up.
        drawable->setPadding(1, 2, 3, 4);
        auto tinted = std::dynamic_pointer_cast<SpriteDrawable>(drawable->tint(Color(1, 0, 0, 1)));
        ASSERT_TRUE(tinted);
        EXPECT_EQ(tinted->getName(), std::nullopt);
        EXPECT_EQ(tinted->getMinWidth(), 24);
        EXPECT_EQ(tinted->getMinHeight(), 16);
        EXPECT_EQ(tinted->getTopHeight(), 1);
        EXPECT_EQ(tinted->getLeftWidth(), 2);
        EXPECT_EQ(tinted->getBottomHeight(), 3);
        EXPECT_EQ(tinted->getRightWidth(), 4);
        EXPECT_EQ(tinted->getSprite()->getColor(), Color(1, 0, 0, 1));
        EXPECT_EQ(std::dynamic_pointer_cast<TextureAtlas::AtlasSprite>(tinted->getSprite()) != nullptr, c.atlasSprite);
    }
}

TEST_F(TextureRegionDrawableTest, DrawsStretchedOrTransformed) {
    auto drawable = make<TextureRegionDrawable>(region(0, 0, 24, 16));
    drawable->draw(*batch, 1, 2, 30, 40);
    // The drawable takes the origin before the size, but the batch records the size first, so 5, 6
    // moves behind 30, 40 in the expected list.
    drawable->draw(*batch, 1, 2, 5, 6, 30, 40, 2, 3, 90);
    auto draws = batch->draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args, (std::vector<float>{1, 2, 30, 40}));
    EXPECT_EQ(draws[1].args, (std::vector<float>{1, 2, 30, 40, 5, 6, 2, 3, 90}));
}

} // namespace
} // namespace vuz
