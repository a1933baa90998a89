/*
 * Checks that a sprite drawable lends its sprite to the batch without losing the sprite's own
 * colour, and that tinting works on a copy. Both tests wrap a Sprite cut from the fixture's
 * texture, then read back the sprite, the batch's recorded calls or the tinted drawable.
 */
#include "vuz/scenes/scene2d/utils/SpriteDrawable.h"

#include <gtest/gtest.h>

#include "support/scene/TexturedTest.h"
#include "vuz/graphics/g2d/Sprite.h"

namespace vuz {
namespace {

using SpriteDrawableTest = test::TexturedTest;

TEST_F(SpriteDrawableTest, DrawModulatesByTheBatchColourThenRestoresTheSprite) {
    auto sprite = make<Sprite>(*region(0, 0, 8, 8));
    sprite->setColor(Color(0, 1, 1, 1));
    sprite->setRotation(30);
    auto drawable = make<SpriteDrawable>(sprite);
    batch->setColor(1, 0, 0.5f, 1);

    // The drawn colour is the product of both colours: sprite (0, 1, 1, 1) times batch (1, 0, 0.5,
    // 1) gives (0, 0, 0.5, 1). Colour is put back, but position, size and rotation stay on the
    // sprite as drawn.
    drawable->draw(*batch, 10, 20, 30, 40);
    EXPECT_EQ(sprite->getRotation(), 0);
    EXPECT_EQ(sprite->getX(), 10);
    EXPECT_EQ(sprite->getWidth(), 30);
    EXPECT_EQ(sprite->getColor(), Color(0, 1, 1, 1));
    EXPECT_EQ(batch->getColor(), Color(1, 0, 0.5f, 1));
    // The quad went out in the modulated colour, then the sprite's own colour came back.
    ASSERT_EQ(batch->draws().size(), 1u);
    EXPECT_EQ(batch->draws()[0].args[Batch::C1], Color(0, 0, 0.5f, 1).toFloatBits());
    EXPECT_EQ(sprite->getVertices()[Batch::C1], Color(0, 1, 1, 1).toFloatBits());

    drawable->draw(*batch, 0, 0, 4, 5, 30, 40, 2, 2, 90);
    EXPECT_EQ(sprite->getRotation(), 90);
    EXPECT_EQ(sprite->getOriginX(), 4);
    EXPECT_EQ(sprite->getScaleX(), 2);
}

TEST_F(SpriteDrawableTest, TintCopiesTheSpriteAtTheMinimumSize) {
    auto sprite = make<Sprite>(*region(0, 0, 8, 6));
    auto drawable = make<SpriteDrawable>(sprite);
    EXPECT_EQ(drawable->getMinWidth(), 8);
    // The region is 8 by 6, so 16 by 12 on the tinted drawable can only come from this setting.
    drawable->setMinSize(16, 12);
    drawable->setRightWidth(2);
    auto tinted = drawable->tint(Color(0, 1, 0, 1));
    EXPECT_NE(tinted->getSprite(), sprite);
    EXPECT_EQ(tinted->getMinWidth(), 16);
    EXPECT_EQ(tinted->getMinHeight(), 12);
    EXPECT_EQ(tinted->getRightWidth(), 2);
    EXPECT_EQ(tinted->getSprite()->getColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(sprite->getColor(), Color(1, 1, 1, 1));
}

} // namespace
} // namespace vuz
