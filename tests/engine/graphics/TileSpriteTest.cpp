/*
 * Checks how a tile sprite picks its frames over time, when it stops, and how art style, tint and
 * colour mode change what it shows. Each test creates a GameFixture first, because the textures,
 * the world flag and the error log are reached through it. Frame tests build lists with frames(),
 * step the sprite, and read the result back with shownFrame(). Random behaviour is compared with a
 * twin generator of the same seed, which has to make the same draws in the same order.
 */
#include "engine/graphics/TileSprite.h"

#include <gtest/gtest.h>

#include "engine/managers/MM.h"
#include "engine/world/World.h"
#include "support/game/GameFixture.h"
#include "support/game/Raised.h"
#include "support/scene/RecordingBatch.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {
namespace {

using Mode = TileSprite::AnimationMode;
using vuz::Ref;

// Frames whose widths tell them apart: frame i is i + 1 texels wide (and two high, never one texel).
Ref<TileSprite::Frames> frames(int count) {
    auto list = vuz::make<TileSprite::Frames>();
    auto texture = MM::INSTANCE().atlas->getTextures()[0];
    for (int i = 0; i < count; i++)
        list->add(vuz::make<vuz::TextureRegion>(texture, 0, 0, i + 1, 2));
    return list;
}

// Undoes the width code of frames(): a region 3 texels wide is frame 2. The result means nothing
// for a sprite showing other art.
int shownFrame(const TileSprite &sprite) {
    return sprite.region->getRegionWidth() - 1;
}

// Records after each update, so the frame shown before the first one is not in the list.
std::vector<int> play(TileSprite &sprite, int updates, float delta) {
    std::vector<int> shown;
    for (int i = 0; i < updates; i++) {
        sprite.update(delta);
        shown.push_back(shownFrame(sprite));
    }
    return shown;
}

// With four frames PINGPONG repeats after 6 steps, as each end shows once, while PINGPONG_DWELL
// holds both ends for a second step and repeats after 8. The first update reaches 0.15 s, which is
// step 1, so the lists begin with frame 1.
TEST(TileSpriteTest, FrameModes) {
    test::GameFixture world;
    struct Case {
        Mode mode;
        int frames;
        std::vector<int> shown;
    } cases[] = {
        {Mode::PINGPONG, 4, {1, 2, 3, 2, 1, 0, 1, 2}},
        {Mode::PINGPONG_DWELL, 4, {1, 2, 3, 3, 2, 1, 0, 0}},
        {Mode::LOOP, 3, {1, 2, 0, 1, 2, 0, 1, 2}},
        {Mode::NONE, 3, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(TileSprite::nameOf(c.mode));
        auto sprite = vuz::make<TileSprite>();
        sprite->set(frames(c.frames), c.mode);
        sprite->setAnimationMode(c.mode, 0.1f);
        sprite->animTime = 0.05f; // mid-period, so float steps never land on a boundary
        EXPECT_EQ(play(*sprite, 8, 0.1f), c.shown);
    }
}

TEST(TileSpriteTest, ModeChosenByFrameCount) {
    test::GameFixture world;
    vuz::MathUtils::random_().setSeed(3);
    vuz::RandomXS128 twin(3);
    struct Case {
        int frames;
        Mode mode;
    } cases[] = {{2, Mode::RANDOM}, {1, Mode::NONE}, {4, Mode::PINGPONG}, {3, Mode::PINGPONG}};
    for (auto &c : cases) {
        auto sprite = vuz::make<TileSprite>();
        sprite->set(frames(c.frames));
        EXPECT_EQ(sprite->animationMode, c.mode) << c.frames;
        if (c.mode == Mode::RANDOM) {
            // The two-frame case draws its starting frame at random, and the twin has to draw here
            // too to stay in step.
            EXPECT_EQ(sprite->frame, twin.nextInt(2));
            EXPECT_EQ(sprite->frameDuration, 8.0f);
        }
    }
    // Equal next values show that the other frame counts drew nothing; one extra draw would shift
    // the sequence.
    EXPECT_EQ(vuz::MathUtils::random_().nextLong(), twin.nextLong());
    auto kept = vuz::make<TileSprite>();
    kept->setAnimationMode(Mode::LOOP);
    kept->set(frames(2));
    EXPECT_EQ(kept->animationMode, Mode::LOOP); // a mode already set stays
}

TEST(TileSpriteTest, RandomModesDrawOncePerUpdate) {
    test::GameFixture world;
    vuz::MathUtils::random_().setSeed(11);
    vuz::RandomXS128 twin(11);
    auto sprite = vuz::make<TileSprite>();
    sprite->set(frames(2), Mode::RANDOM);
    int frame = twin.nextInt(2);
    for (int i = 0; i < 50; i++) {
        sprite->update(1.0f);
        // The chance of a change is the elapsed time over the 8 s frame duration, so one in eight
        // for these 1 s updates. The twin draws on every pass, whether or not the frame changes.
        if (twin.nextFloat() * 8.0f < 1.0f) frame = (frame + 1) % 2;
        ASSERT_EQ(sprite->frame, frame) << i;
        ASSERT_EQ(shownFrame(*sprite), frame);
    }
    sprite->setAnimationMode(Mode::RANDOM_STATIC, 0.1f);
    frame = twin.nextInt(2);
    EXPECT_EQ(sprite->frame, frame);
    sprite->setColorMode(TileSprite::ColorMode::FLICKER);
    sprite->update(1.0f); // no frame draw, one colour draw
    // The raw factor runs from 0.95 to 1.05 and is capped at 1: a draw of 0.2 gives 0.97, while
    // 0.8 gives 1.03 and becomes 1.
    float factor = vuz::MathUtils::clamp(1.0f + twin.nextFloat() * 0.1f - 0.05f, 0.7f, 1.0f);
    EXPECT_EQ(sprite->colorFactor, factor);
    EXPECT_EQ(vuz::MathUtils::random_().nextLong(), twin.nextLong());
}

TEST(TileSpriteTest, SinglePlayRunsRaisesTheWorldFlagAndStops) {
    test::GameFixture world;
    vuz::test::RecordingBatch batch;
    auto sprite = vuz::make<TileSprite>();
    sprite->set(frames(5));
    sprite->setAnimationMode(Mode::SINGLE_PLAY, 0.04f);
    int updates = 0;
    while (sprite->active && updates < 20) {
        // Cleared before each render, so a true value afterwards must have been set by that call.
        world.world->activeEntity = false;
        EXPECT_TRUE(sprite->isRunning());
        sprite->render(batch, 0.03f);
        updates++;
        if (sprite->active) {
            EXPECT_TRUE(world.world->activeEntity);
        }
    }
    EXPECT_EQ(updates, 7); // 0.21 s is the first update past 5 x 0.04 s
    EXPECT_FALSE(sprite->isRunning());
    auto draws = batch.calls.size();
    sprite->render(batch, 0.03f);
    EXPECT_EQ(batch.calls.size(), draws); // stopped: neither updated nor drawn
}

TEST(TileSpriteTest, DelayedSinglePlayDrawsNothingUntilItsDelayPassed) {
    test::GameFixture world;
    vuz::test::RecordingBatch batch;
    auto sprite = vuz::make<TileSprite>();
    sprite->set(frames(3));
    sprite->setAnimationMode(Mode::DELAYED_SINGLE_PLAY, 0.04f);
    sprite->setDelay(0.1f);
    sprite->render(batch, 0.06f);
    EXPECT_TRUE(batch.calls.empty());
    EXPECT_TRUE(sprite->isRunning());
    EXPECT_TRUE(world.world->activeEntity);
    // The first render used up 0.06 s of the 0.1 s delay; this one brings the total to 0.12 s, so
    // the sprite turns into a plain SINGLE_PLAY and draws.
    sprite->render(batch, 0.06f);
    EXPECT_FALSE(batch.calls.empty());
    EXPECT_EQ(sprite->animationMode, Mode::SINGLE_PLAY);
}

TEST(TileSpriteTest, ColoursInBothArts) {
    test::GameFixture world;
    auto current = vuz::make<TileSprite>();
    current->set(vuz::Color(1, 0, 0, 1));
    EXPECT_EQ(current->getColor(), vuz::Color::WHITE); // opaque colours do not tint the current art
    current->set(vuz::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(current->getColor(), vuz::Color(1, 0, 0, 0.5f));
    world.setSaTiles(false);
    auto legacy = vuz::make<TileSprite>();
    legacy->set(vuz::Color(1, 0, 0, 1));
    EXPECT_EQ(legacy->getColor(), vuz::Color(1, 0, 0, 1));
    vuz::Color tint(0.5f, 0.95f, 0, 0.2f);
    // Red, green and blue gain 0.1, capped at 1, and alpha becomes 1. The sprite's own colour is
    // then multiplied by the result: (1, 0, 0) times (0.6, 1, 0.1) is (0.6, 0, 0).
    legacy->setTintColor(&tint);
    EXPECT_EQ(tint, vuz::Color(0.6f, 1.0f, 0.1f, 1.0f)); // the caller's colour itself changed
    EXPECT_EQ(legacy->getColor(), vuz::Color(0.6f, 0, 0, 1));
    legacy->setTintColor(nullptr);
    EXPECT_EQ(legacy->getColor(), vuz::Color(1, 0, 0, 1));
    legacy->setColorMode(TileSprite::ColorMode::PULSE);
    int steps = 0;
    // The limit of 40 ends the loop if the pulse never turns. Rounding in the repeated 0.01 steps
    // is why 30 and 31 are both accepted below.
    while (!legacy->colorIncreasing && steps < 40) {
        legacy->update(0); // one step per update, whatever the time
        steps++;
    }
    EXPECT_GE(steps, 30); // about 30 steps of 0.01 down to the floor
    EXPECT_LE(steps, 31);
    EXPECT_EQ(legacy->colorFactor, 0.7f);
    legacy->update(0);
    EXPECT_NEAR(legacy->colorFactor, 0.71f, 1e-6);
}

TEST(TileSpriteTest, LegacyArtCutsFramesAndSizesTheSprite) {
    test::GameFixture world(false);
    auto sprite = vuz::make<TileSprite>();
    EXPECT_EQ(sprite->sprite->getWidth(), 15);
    EXPECT_EQ(sprite->sprite->getOriginX(), 7.5f);
    sprite->set(std::string("hero"));
    EXPECT_EQ(sprite->sprite->getRegionWidth(), 15);
    EXPECT_EQ(sprite->sprite->getRegionHeight(), 16);
    EXPECT_EQ(sprite->getTextureRegion()->getRegionWidth(), 15);
    auto current = test::GameFixture::currentArtRegions();
    world.setSaTiles(true);
    // A new sprite, made after the switch, because the size is already set at construction, as the
    // 15 above shows.
    auto whole = vuz::make<TileSprite>();
    whole->set(std::string("tile_floor"));
    EXPECT_EQ(whole->sprite->getWidth(), 32);
    EXPECT_EQ(whole->getTextureRegion()->getRegionWidth(), current[0].w);
}

TEST(TileSpriteTest, FlipPositionAndErrors) {
    test::GameFixture world;
    auto sprite = vuz::make<TileSprite>();
    sprite->set(frames(2), Mode::LOOP);
    sprite->setFlipX(true);
    sprite->setFlipX(true);
    EXPECT_TRUE(sprite->sprite->isFlipX());
    sprite->update(0.15f); // a new frame keeps the mirror
    EXPECT_TRUE(sprite->sprite->isFlipX());
    sprite->setXY(40, 50);
    // The sprite is centred across: 40 less half its width of 32 is 24. Vertically it is placed 14
    // below the given y.
    EXPECT_EQ(sprite->sprite->getX(), 24);
    EXPECT_EQ(sprite->sprite->getY(), 36);
    sprite->setXY(NAN, 1);
    EXPECT_EQ(sprite->x, 40);
    EXPECT_EQ(world.lines("error"), std::vector<std::string>{"zerel::TileSprite: location set to NaN"});
    EXPECT_EQ(test::raised<vuz::ArgumentException>([&] { sprite->set(frames(0), Mode::LOOP); }),
              "frame count cannot be 0 with animation mode LOOP");
    EXPECT_EQ(test::raised<vuz::ArgumentException>([&] { sprite->setAnimationMode(Mode::LOOP, 0); }),
              "frameDuration cannot be 0");
    EXPECT_EQ(test::raised<vuz::ArgumentException>([&] { sprite->setAnimationMode(Mode::UNSET, 1); }),
              "Cannot set animationMode to unset");
    // The refused calls must leave the earlier mode in place.
    EXPECT_EQ(sprite->animationMode, Mode::LOOP);
    sprite->set(std::optional<std::string>());
    EXPECT_FALSE(sprite->active);
}

TEST(TileSpriteTest, RestoreReloadsByNameKeepingTheMode) {
    test::GameFixture world;
    auto sprite = vuz::make<TileSprite>();
    sprite->set(3, std::string("hero"));
    sprite->setAnimationMode(Mode::LOOP, 0.5f);
    // Switched off and stripped of its frames, so the checks show that restore() brings back the
    // frames but does not start the sprite. Four frames with no mode set would become PINGPONG, so
    // LOOP proves that the mode was kept.
    sprite->active = false;
    sprite->textureRegions = nullptr;
    sprite->restore();
    EXPECT_EQ(sprite->textureRegions->size, 4);
    EXPECT_EQ(sprite->animationMode, Mode::LOOP);
    EXPECT_EQ(sprite->frameDuration, 0.5f);
    EXPECT_FALSE(sprite->active);
    EXPECT_EQ(sprite->layer, 3);
}

} // namespace
} // namespace zerel
