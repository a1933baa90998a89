/*
 * Checks the arithmetic that links a region's texture coordinates with its pixel position and
 * size. Coordinates are fractions of the texture's size, so each setter has to keep u, v, u2, v2
 * and the region's width and height in step. The textures have sides that are powers of two, which
 * lets the tests compare the fractions exactly. Regions without a texture are tested apart,
 * without a GL context.
 */
#include "vuz/graphics/g2d/TextureRegion.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/ErrorMessage.h"
#include "support/gl/GLContext.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::GLContext;

class TextureRegionTest : public ::testing::Test {
protected:
    // Only the size of the texture matters to these tests, so the pixmap is left undrawn.
    Ref<Texture> texture(int32_t width, int32_t height) {
        return make<Texture>(make<Pixmap>(width, height, Pixmap::Format::RGBA8888), false);
    }

    GLContext context_;
};

// Texture coordinates of a region without a texture mean nothing: each operation that needs the texture's
// size raises a null-reference error instead of reading through the missing texture.
TEST(TextureRegionWithoutTextureTest, OperationsNeedingTheTextureSizeAreRefused) {
    // Both forms of setRegion are here: float arguments are texture coordinates, int arguments are
    // a pixel position and size.
    const std::function<void(TextureRegion &)> operations[] = {
        [](TextureRegion &r) { r.setRegion(0.0f, 0.0f, 1.0f, 1.0f); },
        [](TextureRegion &r) { r.setRegion(0, 0, 2, 2); },
        [](TextureRegion &r) { r.setRegion(TextureRegion()); },
        [](TextureRegion &r) { r.setU(0.5f); },
        [](TextureRegion &r) { r.setV2(0.5f); },
        [](TextureRegion &r) { r.setRegionX(1); },
        [](TextureRegion &r) { r.getRegionY(); },
        [](TextureRegion &r) { r.scroll(0.5f, 0); },
    };
    for (size_t i = 0; i < std::size(operations); i++) {
        // The operations are unnamed, so a failure is reported with its index in the list.
        SCOPED_TRACE(i);
        TextureRegion region;
        EXPECT_EQ(errorMessageOf([&] { operations[i](region); }), "The region has no texture.");
    }
    TextureRegion region;
    region.flip(true, false); // needs no texture
}

TEST_F(TextureRegionTest, OneTexelRegionsSampleTheTexelCentre) {
    Ref<Texture> t = texture(4, 4);
    TextureRegion one(t, 0, 0, 1, 1);
    // A texel is 1/4 = 0.25 wide here. A 1 x 1 region is drawn in by a quarter texel, 0.0625, on
    // each side, so 0 .. 0.25 becomes 0.0625 .. 0.1875.
    EXPECT_EQ(one.u, 0.0625f);
    EXPECT_EQ(one.u2, 0.1875f);
    EXPECT_EQ(one.v, 0.0625f);
    EXPECT_EQ(one.v2, 0.1875f);
    EXPECT_EQ(one.regionWidth, 1);
    EXPECT_EQ(one.regionHeight, 1);
    TextureRegion wide(t, 0, 0, 2, 1);
    // Two texels wide is enough to escape the adjustment, even at a height of one.
    EXPECT_EQ(wide.u, 0);
    EXPECT_EQ(wide.u2, 0.5f);
    TextureRegion copy(one);
    // Copying a 1 x 1 region adjusts it once more: 0.0625 + 0.0625 and 0.1875 - 0.0625 both give
    // 0.125, the centre of the texel. A copy therefore need not have its source's coordinates.
    EXPECT_EQ(copy.u, 0.125f);
    EXPECT_EQ(copy.u2, 0.125f);
    EXPECT_EQ(copy.v, 0.125f);
    EXPECT_EQ(copy.v2, 0.125f);
}

TEST_F(TextureRegionTest, SettersFlipsAndScrolling) {
    Ref<Texture> t = texture(4, 8);
    TextureRegion region(t);
    EXPECT_EQ(region.regionWidth, 4);
    EXPECT_EQ(region.regionHeight, 8);

    // A negative width runs to the left from x: u = 2/4 and u2 = (2 - 2)/4 = 0. Having u above u2
    // is what marks the flip, and regionWidth stays positive.
    region.setRegion(2, 3, -2, 5);
    EXPECT_EQ(region.u, 0.5f);
    EXPECT_EQ(region.u2, 0);
    EXPECT_TRUE(region.isFlipX());
    EXPECT_EQ(region.regionWidth, 2);

    region.setRegion(0.0f, 0.0f, 0.0f, 0.0f);
    region.setU2(0.625f);
    EXPECT_EQ(region.regionWidth, 3); // 2.5 rounds up

    Ref<Texture> big = texture(64, 64);
    TextureRegion sub(big, 4, 0, 20, 8);
    // Only the left edge moves. The right edge stays at 4 + 20 = 24, which leaves a width of 24 -
    // 10 = 14.
    sub.setRegionX(10);
    EXPECT_EQ(sub.regionWidth, 14);
    EXPECT_EQ(sub.getRegionX(), 10);

    TextureRegion scrolled(big, 0.5f, 0.0f, 0.75f, 1.0f);
    // Only u is wrapped: 0.5 + 1.25 = 1.75 becomes 0.75, and u2 is u plus the old width 0.25.
    // Wrapping u2 by itself would turn 2.0 into 0 and lose the width.
    scrolled.scroll(1.25f, 0);
    EXPECT_EQ(scrolled.u, 0.75f);
    EXPECT_EQ(scrolled.u2, 1.0f);
    scrolled.setRegion(0.5f, 0.0f, 0.75f, 1.0f);
    // The remainder keeps its sign, so 0.5 - 0.75 stays -0.25 and is not moved up to 0.75.
    scrolled.scroll(-0.75f, 0);
    EXPECT_EQ(scrolled.u, -0.25f);
    EXPECT_EQ(scrolled.u2, 0.0f);

    TextureRegion flipped(big, 1, 2, 3, 4);
    flipped.flip(true, false);
    flipped.flip(true, false);
    EXPECT_EQ(flipped.u, 1 / 64.0f);
    EXPECT_FALSE(flipped.isFlipX());
}

TEST_F(TextureRegionTest, SplitCoversWholeTilesAndRefusesEmptyTiles) {
    Ref<Texture> t = texture(64, 64);
    TextureRegion region(t, 3, 5, 40, 33);
    auto tiles = region.split(16, 16);
    // Only whole tiles count: 40 / 16 and 33 / 16 both give 2, and the spare 8 columns and 1 row
    // of pixels are left out.
    ASSERT_EQ(tiles.size(), 2u);
    ASSERT_EQ(tiles[1].size(), 2u);
    EXPECT_EQ(tiles[1][1]->getRegionX(), 3 + 16);
    EXPECT_EQ(tiles[1][1]->getRegionY(), 5 + 16);
    EXPECT_EQ(tiles[1][1]->regionWidth, 16);
    EXPECT_TRUE(region.split(64, 64).empty());

    // A zero tile divides by zero; a negative one is refused as a size.
    for (auto size : {std::pair{0, 16}, std::pair{16, 0}, std::pair{0, -1}})
        EXPECT_THROW(region.split(size.first, size.second), ArithmeticException) << size.first << "x" << size.second;
    // The pair 0 x -1 above fails as a division by zero, so a zero side takes precedence over a
    // negative one.
    for (auto size : {std::pair{-1, 16}, std::pair{16, -3}}) {
        SCOPED_TRACE(size.first);
        EXPECT_EQ(errorMessageOf([&] { region.split(size.first, size.second); }),
                  "Tile size must be positive: " + std::to_string(size.first) + "x" + std::to_string(size.second));
    }
    // The braces matter: with round brackets after Ref<Texture> the line would declare a function
    // and construct nothing.
    EXPECT_EQ(errorMessageOf([] { TextureRegion region(Ref<Texture>{}); }), "texture cannot be null.");
}

} // namespace
} // namespace vuz
