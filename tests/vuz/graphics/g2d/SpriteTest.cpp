/*
 * Checks the vertex array a sprite builds from its position, size, origin, scale, rotation, colour
 * and texture coordinates. The tests change a sprite through its setters and read getVertices
 * again, so they cover changes made after the array was first filled. Expected positions are exact
 * floats, with no tolerance.
 */
#include "vuz/graphics/g2d/Sprite.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/SpriteBatch.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::GLContext;
using test::TestGraphics;
using B = Batch;

class SpriteTest : public ::testing::Test {
protected:
    // The texture is declared after the context and so is created once the context exists.
    SpriteTest() : texture_(make<Texture>(make<Pixmap>(64, 32, Pixmap::Format::RGBA8888), false)) {}

    std::vector<float> corners(Sprite &sprite) {
        const auto &v = sprite.getVertices();
        return {v[B::X1], v[B::Y1], v[B::X2], v[B::Y2], v[B::X3], v[B::Y3], v[B::X4], v[B::Y4]};
    }

    GLContext context_;
    TestGraphics graphics_;
    Ref<Texture> texture_;
};

TEST_F(SpriteTest, ARegionSpriteStartsAtTheOriginWithItsSizeAndCoordinates) {
    TextureRegion region(texture_, 8, 0, 32, 16);
    auto sprite = make<Sprite>(region);
    EXPECT_EQ(sprite->getWidth(), 32);
    EXPECT_EQ(sprite->getHeight(), 16);
    // The origin starts at the centre: half of 32 and half of 16.
    EXPECT_EQ(sprite->getOriginX(), 16);
    EXPECT_EQ(sprite->getOriginY(), 8);
    EXPECT_EQ(sprite->getColor(), Color::WHITE);
    EXPECT_EQ(corners(*sprite), (std::vector<float>{0, 0, 0, 16, 32, 16, 32, 0}));
    const auto &v = sprite->getVertices();
    EXPECT_EQ(v[B::U1], region.u);
    // Corner 1 is at the bottom, and v grows down the texture, so it takes the region's lower edge
    // v2.
    EXPECT_EQ(v[B::V1], region.v2);
    EXPECT_EQ(v[B::U3], region.u2);
    EXPECT_EQ(v[B::V3], region.v);
    EXPECT_EQ(v[B::C1], Color::WHITE_FLOAT_BITS);

    sprite->setPosition(10, 5); // patched in place
    EXPECT_EQ(corners(*sprite), (std::vector<float>{10, 5, 10, 21, 42, 21, 42, 5}));
    sprite->translate(1, 1);
    EXPECT_EQ(corners(*sprite), (std::vector<float>{11, 6, 11, 22, 43, 22, 43, 6}));
}

TEST_F(SpriteTest, RotationScaleAndBounds) {
    auto sprite = make<Sprite>(texture_, 32, 16);
    // The turn is about the origin (16, 8). Corner (0, 0) goes to (24, -8) and corner (32, 16) to
    // (8, 24), so the box spans x 8 to 24 and y -8 to 24.
    sprite->setRotation(90);
    const Rectangle &bounds = sprite->getBoundingRectangle();
    EXPECT_EQ(bounds.x, 8);
    EXPECT_EQ(bounds.y, -8);
    EXPECT_EQ(bounds.width, 16);
    EXPECT_EQ(bounds.height, 32);
    // Both calls return the same object, so copy the values to keep them.
    EXPECT_EQ(&sprite->getBoundingRectangle(), &bounds);

    sprite->setRotation(0);
    sprite->setScale(2);
    // Scaling is about the origin: (0 - 16) * 2 + 16 is -16 and (32 - 16) * 2 + 16 is 48.
    EXPECT_EQ(corners(*sprite), (std::vector<float>{-16, -8, -16, 24, 48, 24, 48, -8}));
}

TEST_F(SpriteTest, ColoursFlipsTurnsAndScrolling) {
    auto sprite = make<Sprite>(texture_, 16, 16);
    sprite->setAlpha(0.8f);
    EXPECT_EQ(sprite->getVertices()[B::C1], Color(1, 1, 1, 0.8f).toFloatBits());
    sprite->getColor().set(0, 0, 0, 1); // the object alone reaches nothing
    EXPECT_EQ(sprite->getVertices()[B::C2], Color(1, 1, 1, 0.8f).toFloatBits());

    // This has to be a copy, since the flips and turns below change the sprite's own array.
    const auto before = sprite->getVertices();
    sprite->setFlip(true, false);
    // setFlip sets a state and does not toggle, so repeating it changes nothing.
    sprite->setFlip(true, false);
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_EQ(sprite->getVertices()[B::U1], before[B::U3]);
    sprite->setFlip(false, false);
    for (int i = 0; i < 4; i++)
        sprite->rotate90(true);
    EXPECT_EQ(sprite->getVertices(), before);
    sprite->rotate90(true);
    EXPECT_EQ(sprite->getVertices()[B::U1], before[B::U4]);
    EXPECT_EQ(sprite->getVertices()[B::V1], before[B::V4]);

    auto scrolled = make<Sprite>(make<Texture>(make<Pixmap>(64, 64, Pixmap::Format::RGBA8888), false), 48, 0, 16, 16);
    EXPECT_EQ(scrolled->getVertices()[B::U1], 0.75f);
    // 0.75 + 0.5 wraps round to 0.25, and u2 follows at the region's width of 16 / 64 = 0.25
    // further on.
    scrolled->scroll(0.5f, 0);
    EXPECT_EQ(scrolled->u, 0.25f);
    EXPECT_EQ(scrolled->u2, 0.5f);
    EXPECT_EQ(scrolled->getVertices()[B::U3], 0.5f);
}

TEST_F(SpriteTest, DrawingWithAlphaRestoresTheAlphaAndErrorsNameTheArgument) {
    auto sprite = make<Sprite>(texture_, 4, 4);
    sprite->setAlpha(0.8f);
    auto batch = make<SpriteBatch>();
    batch->begin();
    sprite->draw(*batch, 0.5f);
    batch->end();
    EXPECT_EQ(sprite->getColor().a, 0.8f);
    batch->dispose();

    auto copy = make<Sprite>(sprite.get());
    EXPECT_EQ(copy->getVertices(), sprite->getVertices());
    EXPECT_EQ(errorMessageOf([] { make<Sprite>(Ref<Texture>()); }), "texture cannot be null.");
    // The cast selects the constructor that takes a sprite pointer.
    EXPECT_EQ(errorMessageOf([] { make<Sprite>(static_cast<const Sprite *>(nullptr)); }), "sprite cannot be null.");
}

} // namespace
} // namespace vuz
