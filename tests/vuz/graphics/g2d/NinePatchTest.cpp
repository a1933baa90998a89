/*
 * Checks how a texture region is cut into patches and what ends up in the vertex array the patch
 * keeps, 20 floats per quad. A patch is built from one region with border sizes or a colour, or
 * from a list of nine regions, and the quads that exist are stored without gaps. Positions and
 * tinted colours are filled in by a draw between the batch's begin and end, so those tests draw
 * first and read afterwards, while texture coordinates are readable straight after construction.
 */
#include "vuz/graphics/g2d/NinePatch.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::GLContext;
using test::TestGraphics;

class NinePatchTest : public ::testing::Test {
protected:
    NinePatchTest() : texture_(make<Texture>(make<Pixmap>(64, 64, Pixmap::Format::RGBA8888), false)) {}

    Ref<TextureRegion> region(int32_t x, int32_t y, int32_t width, int32_t height) {
        return make<TextureRegion>(texture_, x, y, width, height);
    }

    // Declared before texture_, so the GL context exists when the constructor makes the texture
    // and is still there when the texture goes.
    GLContext context_;
    TestGraphics graphics_;
    Ref<Texture> texture_;
};

TEST_F(NinePatchTest, SplitRegionsStretchTheirMiddle) {
    auto patch = make<NinePatch>(region(0, 0, 30, 30), 10, 10, 10, 10);
    EXPECT_EQ(patch->getTotalWidth(), 30);
    EXPECT_EQ(patch->getVertices().size(), 180u);
    auto batch = make<SpriteBatch>();
    batch->begin();
    patch->draw(*batch, 0, 0, 100, 50);
    batch->end();
    // The centre quad is the fifth one added (bottom row first).
    const float *centre = patch->getVertices().data() + 4 * 20;
    // The borders keep their 10 units and the centre takes the rest: x runs from 10 to 100 - 10 =
    // 90, y from 10 to 50 - 10 = 40.
    EXPECT_EQ(centre[Batch::X1], 10);
    EXPECT_EQ(centre[Batch::Y1], 10);
    EXPECT_EQ(centre[Batch::X3], 90);
    EXPECT_EQ(centre[Batch::Y3], 40);
    batch->dispose();
}

TEST_F(NinePatchTest, LoneColumnsAndRowsBecomeTheCentre) {
    // Left 0 and right 10 leave 10 - 0 - 10 = 0 for the middle, so the right column moves into its
    // place.
    auto column = make<NinePatch>(region(0, 0, 10, 30), 0, 10, 10, 10);
    EXPECT_EQ(column->getRightWidth(), 0);
    EXPECT_EQ(column->getMiddleWidth(), 10);

    // No top or bottom border leaves one row of three quads: 3 * 20 = 60 floats.
    auto row = make<NinePatch>(region(0, 0, 20, 12), 5, 5, 0, 0);
    EXPECT_EQ(row->getMiddleHeight(), 12);
    EXPECT_EQ(row->getVertices().size(), 60u);
}

TEST_F(NinePatchTest, PaddingsFallBackToBordersAndScale) {
    auto patch = make<NinePatch>(region(0, 0, 30, 30), 10, 10, 10, 10);
    EXPECT_EQ(patch->getPadTop(), patch->getTopHeight());
    // The top padding is the third argument; the vertical factor 3 below turns it into 3 * 3 = 9.
    patch->setPadding(1, 2, 3, 4);
    EXPECT_EQ(patch->getPadTop(), 3);
    patch->scale(2, 3);
    EXPECT_EQ(patch->getPadTop(), 9);
    EXPECT_EQ(patch->getLeftWidth(), 20);
}

TEST_F(NinePatchTest, LinearFilteringInsetsStretchedPatches) {
    // Set before the patch is built, since its coordinates are worked out during construction.
    texture_->setFilter(Texture::TextureFilter::Linear, Texture::TextureFilter::Linear);
    Ref<TextureRegion> source = region(0, 0, 30, 30);
    auto patch = make<NinePatch>(source, 10, 10, 10, 10);
    // Quad 1 is the bottom centre: stretched horizontally since bottom corners exist.
    EXPECT_EQ(patch->getVertices()[20 + Batch::U1], 10 / 64.0f + 0.5f / 64);
    // Without corners beside it the strip is not inset, and as the lone quad it starts at offset
    // 0.
    auto alone = make<NinePatch>(std::vector<Ref<TextureRegion>>{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                 nullptr, region(10, 20, 10, 10), nullptr});
    EXPECT_EQ(alone->getVertices()[Batch::U1], 10 / 64.0f);
}

TEST_F(NinePatchTest, ColoursMultiplyTheBatchColour) {
    auto patch = make<NinePatch>(region(0, 0, 30, 30), Color(1, 1, 1, 0.5f));
    auto batch = make<SpriteBatch>();
    batch->setColor(1, 1, 1, 0.5f);
    batch->begin();
    patch->draw(*batch, 0, 0, 10, 10);
    batch->end();
    // Patch alpha 0.5 times batch alpha 0.5 gives 0.25 in the vertices, while the patch's own
    // colour stays as it was.
    EXPECT_EQ(patch->getVertices()[Batch::C1], Color(1, 1, 1, 0.25f).toFloatBits());
    EXPECT_EQ(patch->getColor().a, 0.5f);
    batch->dispose();
}

TEST_F(NinePatchTest, Errors) {
    EXPECT_EQ(errorMessageOf([] { make<NinePatch>(Ref<TextureRegion>(), 1, 1, 1, 1); }), "region cannot be null.");
    EXPECT_EQ(errorMessageOf([] { make<NinePatch>(std::vector<Ref<TextureRegion>>(8)); }),
              "NinePatch needs nine TextureRegions");
    Ref<Texture> other = make<Texture>(make<Pixmap>(4, 4, Pixmap::Format::RGBA8888), false);
    std::vector<Ref<TextureRegion>> mixed(9);
    mixed[NinePatch::BOTTOM_LEFT] = region(0, 0, 4, 4);
    mixed[NinePatch::MIDDLE_CENTER] = make<TextureRegion>(other);
    EXPECT_EQ(errorMessageOf([&] { make<NinePatch>(mixed); }), "All regions must be from the same texture.");
    std::vector<Ref<TextureRegion>> uneven(9);
    // Both regions belong to the left column, but one is 8 wide and the other 9.
    uneven[NinePatch::TOP_LEFT] = region(0, 0, 8, 4);
    uneven[NinePatch::MIDDLE_LEFT] = region(0, 4, 9, 4);
    EXPECT_EQ(errorMessageOf([&] { make<NinePatch>(uneven); }), "Left side patches must have the same width");
    EXPECT_THROW(make<NinePatch>(uneven), VuzRuntimeException);
}

} // namespace
} // namespace vuz
