/*
 * Checks how an area is filled with copies of one region, and how the drawable's own colour and
 * scale take part in that. The tests draw into a recording batch and compare its calls, so the
 * order of the tiles counts as well as their positions. Tinting and rotation are covered too: a
 * tint gives a new drawable, and a turned draw is refused.
 */
#include "vuz/scenes/scene2d/utils/TiledDrawable.h"

#include <gtest/gtest.h>

#include "support/scene/TexturedTest.h"

namespace vuz {
namespace {

using test::RecordingBatch;

// A 10 x 10 region at the corner of a 64 x 64 texture: u2 = v2 = 10 / 64.
class TiledDrawableTest : public test::TexturedTest {
protected:
    // Member initialisers run before gtest calls SetUp, so the base class must have its texture
    // and batch ready once its constructor ends.
    Ref<TextureRegion> region_ = region(0, 0, 10, 10);
    RecordingBatch &batch_ = *batch;
};

std::vector<std::vector<float>> argsOf(const std::vector<RecordingBatch::Call> &draws) {
    std::vector<std::vector<float>> args;
    for (const auto &draw : draws)
        args.push_back(draw.args);
    return args;
}

// An area of 25 by 12 holds two whole 10 by 10 tiles side by side, leaving 5 on the right and 2 at
// the top. Whole tiles are sent as x, y, width, height; cut pieces add u, v, u2, v2. Here v is the
// tile's lower edge, so a strip 2 high runs from 10/64 to 8/64. At scale 2, a piece 10 wide covers
// 5 texels, hence 10/128.
TEST_F(TiledDrawableTest, WholeTilesThenTheRightColumnTheCornerAndTheTopRow) {
    const float tile = 10.0f / 64, five = 5.0f / 64, twoBelowTop = tile - 2.0f / 64;
    struct Case {
        const char *name;
        float scale, width, height;
        std::vector<std::vector<float>> expected;
    } cases[] = {
        {"25 x 12",
         1,
         25,
         12,
         {{0, 0, 10, 10},
          {10, 0, 10, 10},
          {20, 0, 5, 10, 0, tile, five, 0},
          {20, 10, 5, 2, 0, tile, five, twoBelowTop},
          {0, 10, 10, 2, 0, tile, tile, twoBelowTop},
          {10, 10, 10, 2, 0, tile, tile, twoBelowTop}}},
        {"smaller than a tile: only the corner", 1, 4, 3, {{0, 0, 4, 3, 0, tile, 4.0f / 64, tile - 3.0f / 64}}},
        {"exact tiles: no pieces", 1, 20, 10, {{0, 0, 10, 10}, {10, 0, 10, 10}}},
        {"scale 2 doubles the tile", 2, 30, 20, {{0, 0, 20, 20}, {20, 0, 10, 20, 0, tile, 10.0f / 128, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto tiled = make<TiledDrawable>(region_);
        tiled->setScale(c.scale);
        // The batch is shared by all cases, so calls left from the last one would spoil the
        // comparison.
        batch_.calls.clear();
        tiled->draw(batch_, 0, 0, c.width, c.height);
        EXPECT_EQ(argsOf(batch_.draws()), c.expected);
    }
}

TEST_F(TiledDrawableTest, TintsTheBatchWhileDrawingAndRestoresItsPackedColour) {
    auto tiled = make<TiledDrawable>(region_);
    tiled->getColor().set(1, 0, 0, 0.5f);
    batch_.setColor(0.5f, 1, 1, 1);
    batch_.setPackedColor(Color(0.5f, 1, 1, 1).toFloatBits());
    // The tile goes out in the product of both colours: (0.5, 1, 1, 1) times (1, 0, 0, 0.5) is
    // (0.5, 0, 0, 0.5). Afterwards the batch must hold its old packed value again.
    tiled->draw(batch_, 0, 0, 10, 10);
    ASSERT_EQ(batch_.draws().size(), 1u);
    EXPECT_EQ(batch_.draws()[0].color, Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(batch_.getPackedColor(), Color(0.5f, 1, 1, 1).toFloatBits());
}

TEST_F(TiledDrawableTest, CannotTurn) {
    auto tiled = make<TiledDrawable>(region_);
    EXPECT_THROW(tiled->draw(batch_, 0, 0, 0, 0, 10, 10, 1, 1, 45), UnsupportedException);
}

TEST_F(TiledDrawableTest, TintCopiesRegionNameAndBordersButNotTheScale) {
    auto tiled = make<TiledDrawable>(region_);
    tiled->setName("floor");
    tiled->setScale(3);
    tiled->setPadding(1, 2, 3, 4);
    tiled->setMinSize(99, 99);
    auto tinted = std::dynamic_pointer_cast<TiledDrawable>(tiled->tint(Color(0, 1, 0, 1)));
    ASSERT_TRUE(tinted);
    EXPECT_EQ(tinted->getRegion(), region_);
    EXPECT_EQ(tinted->getName(), "floor");
    EXPECT_EQ(tinted->getColor(), Color(0, 1, 0, 1));
    // The scale of 3 is dropped and the copy starts at 1.
    EXPECT_EQ(tinted->getScale(), 1);
    EXPECT_EQ(tinted->getMinWidth(), 10); // from the region again
    EXPECT_EQ(tinted->getTopHeight(), 1);
    EXPECT_EQ(tinted->getLeftWidth(), 2);
    EXPECT_EQ(tinted->getBottomHeight(), 3);
    EXPECT_EQ(tinted->getRightWidth(), 4);
    EXPECT_EQ(tiled->getColor(), Color(1, 1, 1, 1));
}

} // namespace
} // namespace vuz
