/*
 * Checks how pixel-art pictures are sized, tinted and chosen: a widget that scales its drawable by
 * whole steps, a drawable that carries a colour, an animated hand, and the pictures handed out by
 * sprites, tiles and unlocks. Layout tests need no game and use a Box, which writes down the
 * rectangle and alpha it receives. Tests that look up art by name create a GameFixture first and
 * reach the art through the MM singleton.
 */
#include "engine/graphics/PixelImage.h"

#include <gtest/gtest.h>

#include "engine/HUD/HUD.h"
#include "engine/common/Unlock.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/graphics/PixelAnimation.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "support/TempDir.h"
#include "support/game/FileStores.h"
#include "support/game/GameFixture.h"
#include "support/scene/RecordingBatch.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/utils/BaseDrawable.h"

namespace zerel {
namespace {

using vuz::Ref;

// A drawable of a given minimum size that records where it was drawn.
class Box : public vuz::BaseDrawable {
public:
    Box(float w, float h) { setMinSize(w, h); }
    void draw(vuz::Batch &batch, float x, float y, float width, float height) override {
        drawn = {x, y, width, height};
        alpha = batch.getColor().a;
    }
    std::array<float, 4> drawn{};
    float alpha = -1;
};

// In the first case a 16 by 16 box could grow 4.375 times across but 2.5 times up, so the smaller
// ratio is rounded down to 2. That gives 32 by 32, centred at (70 - 32) / 2 = 19 and (40 - 32) / 2
// = 4. A ratio below 1 becomes 0 and leaves an empty image at the centre.
TEST(PixelImageTest, LayoutChoosesTheLargestWholeScale) {
    struct Case {
        const char *name;
        float boxHeight, w, h;
        // A fixedScale of -1 leaves the choice to layout, while 3 is kept even when it overflows:
        // 48 in a 16 wide widget starts at -16. The align bits combine a horizontal and a vertical
        // edge, and 1 centres both ways.
        int fixedScale, align;
        std::array<float, 4> image; // x, y, width, height
    } cases[] = {
        {"wide widget, height limits", 16, 70, 40, -1, 1, {19, 4, 32, 32}},
        {"too small for 1x", 16, 10, 10, -1, 1, {5, 5, 0, 0}},
        {"left and top", 16, 70, 40, -1, 8 | 2, {0, 8, 32, 32}},
        {"right and bottom", 16, 70, 40, -1, 16 | 4, {38, 0, 32, 32}},
        {"tall widget, width limits", 32, 40, 90, -1, 1, {4, 13, 32, 64}},
        {"fixed 3 overflows centred", 16, 16, 16, 3, 1, {-16, -16, 48, 48}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto box = std::make_shared<Box>(16, c.boxHeight);
        auto image = vuz::make<PixelImage>(box, c.fixedScale);
        image->setAlign(c.align);
        image->setSize(c.w, c.h);
        image->validate();
        EXPECT_EQ(image->getImageX(), c.image[0]);
        EXPECT_EQ(image->getImageY(), c.image[1]);
        EXPECT_EQ(image->getImageWidth(), c.image[2]);
        EXPECT_EQ(image->getImageHeight(), c.image[3]);
    }
}

// Scales 3 and 1 both prefer the drawable's own 16, so a larger fixed scale does not ask for more
// room.
TEST(PixelImageTest, PreferredSizeFollowsTheFixedScale) {
    auto box = std::make_shared<Box>(16, 12);
    struct Case {
        int fixedScale;
        float pref;
    } cases[] = {{3, 16}, {1, 16}, {0, 0}, {-1, -16}};
    for (auto c : cases) {
        auto image = vuz::make<PixelImage>(box, c.fixedScale);
        EXPECT_EQ(image->getPrefWidth(), c.pref) << c.fixedScale;
        EXPECT_EQ(image->getWidth(), c.pref);
    }
    auto image = vuz::make<PixelImage>(nullptr, 2);
    EXPECT_EQ(image->getPrefWidth(), 0);
}

TEST(PixelImageTest, NewDrawableOfAnotherSizeInvalidates) {
    auto image = vuz::make<PixelImage>(std::make_shared<Box>(16, 16), 1);
    // Layout has to be settled first, or needsLayout() could still be true from construction and
    // prove nothing.
    image->validate();
    image->setDrawable(std::make_shared<Box>(16, 16));
    EXPECT_FALSE(image->needsLayout());
    image->setDrawable(std::make_shared<Box>(8, 16));
    EXPECT_TRUE(image->needsLayout());
    image->validate();
    image->setDrawable(nullptr);
    EXPECT_TRUE(image->needsLayout());
}

// A scale left to layout prefers no size, with a drawable or without: one laid out empty and given its drawable
// afterwards still places it at the next layout.
TEST(PixelImageTest, ADrawableGivenAfterAnEmptyLayoutIsPlacedAtTheNext) {
    auto image = vuz::make<PixelImage>(nullptr, 0);
    image->setBounds(0, 0, 40, 40);
    image->validate();
    // The bounds stay the same from here on, so the new drawable itself has to request layout, or
    // validate() would do nothing. The scale then becomes 40 / 10 = 4.
    image->setDrawable(std::make_shared<Box>(10, 10));
    image->validate();
    EXPECT_EQ(image->getImageWidth(), 40);
    EXPECT_EQ(image->getImageHeight(), 40);
}

TEST(PixelImageTest, DrawsAtTheImageRectangleWithTheWidgetAlpha) {
    auto box = std::make_shared<Box>(16, 16);
    auto image = vuz::make<PixelImage>(box);
    image->setBounds(100, 50, 70, 40);
    // Layout works on the unscaled 70 by 40 and puts a 32 by 32 image at offset 19, 4. The actor
    // scale then stretches the width to 64 but not the offset, so x is 100 + 19.
    image->setScale(2, 1);
    image->getColor().a = 0.5f;
    vuz::test::RecordingBatch batch;
    image->draw(batch, 0.5f);
    EXPECT_EQ(box->drawn, (std::array<float, 4>{119, 54, 64, 32})); // scaled, never rotated
    EXPECT_EQ(box->alpha, 0.25f);
}

TEST(ColoredTextureRegionDrawableTest, KeepsTheBatchAlpha) {
    test::GameFixture world;
    auto drawable =
        vuz::make<ColoredTextureRegionDrawable>(MM::INSTANCE().getTexture("hero"), vuz::Color(1, 0, 0, 0.2f));
    EXPECT_EQ(drawable->getMinWidth(), 20);
    auto image = vuz::make<PixelImage>(drawable, 1);
    image->getColor().a = 0.5f;
    vuz::test::RecordingBatch batch;
    image->draw(batch, 1);
    // Red, green and blue come from the drawable, but its own alpha of 0.2 gives way to the 0.5
    // already on the batch.
    EXPECT_EQ(batch.getColor(), vuz::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(batch.names(), std::vector<std::string>{"draw"});
}

TEST(ColoredTextureRegionDrawableTest, SetFlipsTheRegionItselfOnce) {
    test::GameFixture world;
    auto region = vuz::make<vuz::TextureRegion>(*MM::INSTANCE().getTexture("hero"));
    auto drawable = vuz::make<ColoredTextureRegionDrawable>(region, vuz::Color::WHITE);
    auto other = vuz::make<vuz::TextureRegion>(*MM::INSTANCE().getTexture("tile_wall"));
    drawable->set(vuz::Color(0, 1, 0, 1), other, true);
    EXPECT_TRUE(other->isFlipX());
    // The flag states the wanted direction and is not a toggle, so a second call leaves the region
    // mirrored.
    drawable->set(vuz::Color(0, 1, 0, 1), other, true);
    EXPECT_TRUE(other->isFlipX());
    EXPECT_EQ(drawable->getRegion(), other);
    EXPECT_EQ(drawable->color, vuz::Color(0, 1, 0, 1));
}

TEST(ColoredTextureRegionDrawableTest, MediaManagerTintsPerArt) {
    test::GameFixture world;
    vuz::Color red(1, 0, 0, 1);
    // While saTiles is on, the requested red is replaced by white unless the caller forces it.
    EXPECT_EQ(MM::INSTANCE().getDrawable("hero", red)->color, vuz::Color::WHITE);
    EXPECT_EQ(MM::INSTANCE().getDrawableForcedColor("hero", red)->color, red);
    auto built = ColoredTextureRegionDrawable::ColoredTextureRegionDrawableBuilder("hero", red);
    EXPECT_NE(built.create(), built.create());
    world.game.saTiles = false;
    EXPECT_EQ(MM::INSTANCE().getDrawable("hero", red)->color, red);
    auto icon = std::dynamic_pointer_cast<ColoredTextureRegionDrawable>(MM::INSTANCE().getIcon("hero", red));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getRegion()->getRegionWidth(), Tile::HUDSize);
    EXPECT_EQ(icon->getRegion()->getRegionX(), MM::INSTANCE().getTexture("hero")->getRegionX() + Tile::iconOffsetX);
}

TEST(PixelAnimationTest, RunsForwardsAndBackAndDrivesTheSlotOutline) {
    test::GameFixture world;
    test::FakeHUD hud;
    hud.slotOutlineImage = vuz::make<vuz::Image>();
    auto hand = vuz::make<PixelAnimation>("hero", 1);
    ASSERT_EQ(hand->frameCount, 4);
    hand->animTime = 0.05f; // mid-period
    std::vector<int> frames;
    std::vector<bool> outline;
    for (int i = 0; i < 9; i++) {
        hand->act(0.1f);
        frames.push_back(hand->frame);
        outline.push_back(hud.slotOutlineImage->isVisible());
    }
    // Starting at 0.05 and adding 0.1 per step keeps the times mid-frame. Both ends are held for
    // two steps, which makes a cycle of 8, and the outline shows just while the last frame, 3, is
    // up.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 3, 2, 1, 0, 0, 1}));
    EXPECT_EQ(outline, (std::vector<bool>{false, false, true, true, false, false, false, false, false}));
    EXPECT_EQ(hand->getDrawable(), hand->drawables[1]);
    hud.gameMenuVisible = true;
    // Were the hand running, 0.95 + 1.0 s would be step 19, and 19 % 8 = 3 lands on frame 3, so
    // frame 1 below proves that it paused.
    hand->act(1.0f);
    EXPECT_EQ(hand->frame, 1); // stands still while a menu is open
    EXPECT_THROW(PixelAnimation(std::vector<vuz::Ref<vuz::TextureRegion>>{}, 1), vuz::IndexException);
}

TEST(PixelAnimationTest, NeedsTheHud) {
    test::GameFixture world;
    auto hand = vuz::make<PixelAnimation>("hero", 1);
    EXPECT_THROW(hand->act(0.1f), vuz::StateException);
}

TEST(ColoredTextureRegionDrawableTest, PicturesOfSpritesAndTiles) {
    test::GameFixture world(false);
    auto sprite = vuz::make<TileSprite>();
    sprite->set(std::string("hero"), vuz::Color(0, 0, 1, 1));
    auto picture = std::dynamic_pointer_cast<ColoredTextureRegionDrawable>(sprite->getDrawable());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getRegion()->getRegionWidth(), 15); // the legacy cut
    EXPECT_EQ(picture->color, vuz::Color(0, 0, 1, 1));
    auto reused = vuz::make<ColoredTextureRegionDrawable>(MM::INSTANCE().getTexture("tile_wall"), vuz::Color::WHITE);
    // Writes into an existing drawable and shares the sprite's region with it instead of copying.
    sprite->updateCTRD(*reused);
    EXPECT_EQ(reused->getRegion(), sprite->region);
    EXPECT_EQ(reused->color, vuz::Color(0, 0, 1, 1));
    EXPECT_FALSE(sprite->region->isFlipX());
    EXPECT_EQ(vuz::make<TileSprite>()->getDrawable(), nullptr);
    auto level = world.buildLevel(nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<ColoredTextureRegionDrawable>(level->getTileAtRS(4, 5)->getDrawable()));
}

TEST(UnlockDrawableTest, IconFollowsTheState) {
    vuz::test::TempDir dir;
    vuz::test::FileStoreApplication app(dir.path());
    Unlock::resetStore();
    auto locked = vuz::make<vuz::BaseDrawable>(), empty = vuz::make<vuz::BaseDrawable>(),
         filled = vuz::make<vuz::BaseDrawable>();
    HUD::lockedDrawable = locked;
    HUD::tickEmptyDrawable = empty;
    HUD::tickFilledDrawable = filled;
    auto unlock = Unlock::newBinaryInstance("K", -1);
    EXPECT_EQ(unlock->getDrawable(), locked);
    unlock->setAvaliable();
    EXPECT_EQ(unlock->getDrawable(), empty);
    unlock->setComplete();
    EXPECT_EQ(unlock->getDrawable(), filled);
    // These statics outlive the test and would otherwise hand its drawables to the next one.
    HUD::lockedDrawable = HUD::tickEmptyDrawable = HUD::tickFilledDrawable = nullptr;
    Unlock::resetStore();
}

} // namespace
} // namespace zerel
