/*
 * Plays the frames of a named art through one sprite. set() resolves the name to regions, picks a
 * mode where none is chosen and shows a starting frame. render() then calls update(), which moves
 * the clock, maps it to a frame index and adjusts the colour, before it draws. Brightness, tint
 * and base colour are combined in updateCurrentColor(), and pictures are installed by setRegion().
 * Play-once animations, and the delays before them, mark the world as having an active entity
 * while they run.
 */
#include "engine/graphics/TileSprite.h"

#include <cmath>

#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {

using vuz::Ref;

const char *TileSprite::nameOf(AnimationMode mode) {
    // Indexed by the enum's value, so the names must stay in the order of AnimationMode.
    static const char *const names[] = {
        "UNSET",  "NONE",         "LOOP", "PINGPONG", "PINGPONG_DWELL", "SINGLE_PLAY", "DELAYED_SINGLE_PLAY",
        "RANDOM", "RANDOM_STATIC"};
    return names[static_cast<int>(mode)];
}

TileSprite::TileSprite() : sprite(vuz::make<vuz::Sprite>()) {
    useArtDimensions();
}

void TileSprite::useArtDimensions() {
    if (Tile::isSA_TILES()) {
        sprite->setSize(32, 38);
        sprite->setOrigin(16, 14);
    } else {
        sprite->setSize(15, 16);
        sprite->setOrigin(7.5f, 7.5f);
    }
}

void TileSprite::restore() {
    if (!textureString) return;
    // The set() calls below activate the sprite, and for the random modes reset the duration to 8,
    // so these values are saved first and put back afterwards.
    AnimationMode mode = animationMode;
    float duration = frameDuration;
    bool wasActive = active;
    set(layer);
    set(textureString);
    set(baseColor);
    setAnimationMode(mode, duration);
    setColorMode(colorMode);
    active = wasActive;
}

void TileSprite::set(int32_t layer, const std::optional<std::string> &art) {
    set(layer);
    set(art);
}

void TileSprite::set(int32_t layer, const std::optional<std::string> &art, const vuz::Color &color) {
    set(layer);
    set(color);
    set(art);
}

void TileSprite::set(const std::optional<std::string> &art, const vuz::Color &color) {
    set(color);
    set(art);
}

void TileSprite::set(const vuz::Color &color) {
    baseColor = Tile::isSA_TILES() && color.a > 0.999f ? C::white() : color;
    updateCurrentColor();
}

void TileSprite::set(const std::optional<std::string> &art) {
    if (!art) {
        disable();
        return;
    }
    textureString = art;
    auto atlasRegions = MM::INSTANCE().getTextureRegions(*art);
    auto frames = vuz::make<Frames>(true, atlasRegions->size);
    for (auto &atlasRegion : *atlasRegions)
        frames->add(atlasRegion);
    set(frames);
}

void TileSprite::set(const Ref<Frames> &frames) {
    AnimationMode mode = animationMode;
    // A mode once chosen stays when another art is set, whatever its frame count. An empty list
    // here becomes PINGPONG, which the next call refuses.
    if (mode == AnimationMode::UNSET)
        mode = frames->size == 2 ? AnimationMode::RANDOM
                                 : (frames->size == 1 ? AnimationMode::NONE : AnimationMode::PINGPONG);
    set(frames, mode);
}

void TileSprite::set(const Ref<Frames> &frames, AnimationMode mode) {
    // update() takes remainders by frameCount, so an empty list is accepted only with NONE.
    if (frames->size == 0 && mode != AnimationMode::NONE)
        throw vuz::ArgumentException(std::string("frame count cannot be 0 with animation mode ") + nameOf(mode));
    active = true;
    textureRegions = frames;
    animationMode = mode;
    frameCount = frames->size;
    if (mode == AnimationMode::RANDOM || mode == AnimationMode::RANDOM_STATIC) {
        // A random start means sprites sharing an art need not begin on the same frame.
        frame = vuz::MathUtils::random(frameCount - 1);
        frameDuration = 8.0f;
    } else {
        frame = 0;
    }
    // An empty list (allowed only without animation) leaves the shown picture as it was.
    if (frameCount > 0) setRegion(frames->get(frame));
}

void TileSprite::overrideDimensions(int32_t width, int32_t height, int32_t originX, int32_t originY) {
    sprite->setSize(static_cast<float>(width), static_cast<float>(height));
    sprite->setOrigin(static_cast<float>(originX), static_cast<float>(originY));
}

bool TileSprite::isRunning() const {
    // A disabled sprite still counts as running while its delay is pending.
    if (!active) return waiting;
    return forceRunning || animationMode == AnimationMode::SINGLE_PLAY || waiting;
}

void TileSprite::setAlpha(float a) {
    // This alpha lasts until the next updateCurrentColor(), which takes alpha from baseColor
    // again; flicker and pulse call that at every update.
    currentColor.a = a;
    sprite->setAlpha(a);
}

void TileSprite::renderStatic(vuz::Batch &batch) {
    sprite->draw(batch);
}

void TileSprite::render(vuz::Batch &batch, float delta) {
    if (!active) return;
    update(delta);
    // The sprite stays hidden during a delay, yet update() has to run before this test to count
    // the delay down. A play-once animation that ends in this update is still drawn one last time.
    if (!waiting) sprite->draw(batch);
}

void TileSprite::update(float delta) {
    auto steps = [&] { return vuz::toInt(animTime / frameDuration); };
    // -1 means the clock chose no frame; RANDOM changes its frame by itself.
    int32_t n = -1;
    switch (animationMode) {
    case AnimationMode::UNSET:
    case AnimationMode::NONE:
    case AnimationMode::RANDOM_STATIC:
        break;
    case AnimationMode::RANDOM:
        // The chance per update is about delta / frameDuration: 0.016 s against 8 s gives 0.002,
        // so the frame changes about once in 8 seconds at any frame rate.
        if (vuz::MathUtils::random(frameDuration) < delta) {
            frame = (frame + 1) % frameCount;
            showFrame(frame);
        }
        break;
    case AnimationMode::DELAYED_SINGLE_PLAY:
        delayRemaining -= delta;
        // Playback itself starts with the next update, because the switch has already taken this
        // case.
        if (delayRemaining < 0) {
            waiting = false;
            animationMode = AnimationMode::SINGLE_PLAY;
        }
        World::getNotNullInstance().activeEntity = true;
        break;
    case AnimationMode::SINGLE_PLAY: {
        animTime += delta;
        int32_t t = steps();
        // With 3 frames of 0.1 s, t reaches 3 after about 0.3 s; n then stays -1, which leaves the
        // last picture in place.
        if (t >= frameCount) {
            disable();
        } else {
            n = t;
            World::getNotNullInstance().activeEntity = true;
        }
        break;
    }
    case AnimationMode::LOOP:
        animTime += delta;
        n = steps() % frameCount;
        break;
    case AnimationMode::PINGPONG: {
        animTime += delta;
        // With 4 frames the period is 6 and the order 0 1 2 3 2 1: step 4 gives 6 - 4 = 2, so each
        // end frame shows once per cycle.
        int32_t period = 2 * frameCount - 2;
        if (period <= 0) {
            n = 0; // one frame has nothing to swing between
            break;
        }
        int32_t i = steps() % period;
        n = i < frameCount ? i : period - i;
        break;
    }
    case AnimationMode::PINGPONG_DWELL: {
        animTime += delta;
        // With 4 frames the period is 8 and the order 0 1 2 3 3 2 1 0: step 4 gives 8 - 4 - 1 = 3,
        // so each end frame lasts two steps.
        int32_t period = 2 * frameCount;
        int32_t i = steps() % period;
        n = i < frameCount ? i : 2 * frameCount - i - 1;
        break;
    }
    }
    if (n >= 0 && n != frame) {
        frame = n;
        showFrame(n);
    }
    switch (colorMode) {
    case ColorMode::STATIC:
        break;
    case ColorMode::FLICKER:
        // A random walk: each update adds between -0.05 and 0.05 at the default rate, and the
        // clamp keeps the brightness from 0.7 to 1.
        colorFactor = vuz::MathUtils::clamp(
            colorFactor + vuz::MathUtils::random(colorFlickerRate) - 0.5f * colorFlickerRate, colorMin, 1.0f);
        updateCurrentColor();
        break;
    case ColorMode::PULSE:
        if (colorIncreasing) {
            // The step is per update, not per second: at the default rate, 1 down to 0.7 takes
            // about 30 updates.
            colorFactor += colorPulseRate;
            if (colorFactor >= 1) {
                colorFactor = 1;
                colorIncreasing = false;
            }
        } else {
            colorFactor -= colorPulseRate;
            if (colorFactor <= colorMin) {
                colorFactor = colorMin;
                colorIncreasing = true;
            }
        }
        updateCurrentColor();
        break;
    }
}

void TileSprite::showFrame(int32_t index) {
    // Without a list, or with an index past its end, the current picture stays.
    if (textureRegions && index < textureRegions->size) setRegion(textureRegions->get(index));
}

void TileSprite::updateCurrentColor() {
    // Brightness and tint scale red, green and blue but not alpha: base 0.8 at factor 0.7 with
    // tint 0.5 gives 0.28.
    currentColor.r = colorFactor * baseColor.r;
    currentColor.g = colorFactor * baseColor.g;
    currentColor.b = colorFactor * baseColor.b;
    if (tintColor) {
        currentColor.r *= tintColor->r;
        currentColor.g *= tintColor->g;
        currentColor.b *= tintColor->b;
    }
    currentColor.a = baseColor.a;
    sprite->setColor(currentColor);
}

void TileSprite::setFlipX(bool flip) {
    // flip() toggles, so a repeated request must not reach the sprite.
    if (flip == flippedX) return;
    sprite->flip(true, false);
    flippedX = flip;
}

void TileSprite::setAnimationMode(AnimationMode mode) {
    setAnimationMode(mode, mode == AnimationMode::RANDOM ? 2.0f : 0.1f);
}

void TileSprite::setAnimationMode(AnimationMode mode, float duration) {
    // The duration divides the clock in update(), so 0 and NaN are refused.
    if (duration == 0 || std::isnan(duration)) throw vuz::ArgumentException("frameDuration cannot be 0");
    if (mode == AnimationMode::UNSET) throw vuz::ArgumentException("Cannot set animationMode to unset");
    animationMode = mode;
    frameDuration = duration;
    if (mode == AnimationMode::RANDOM || mode == AnimationMode::RANDOM_STATIC) {
        if (frameCount >= 1) frame = vuz::MathUtils::random(frameCount - 1);
    } else {
        frame = 0;
    }
    if (region) setRegion(region);
}

void TileSprite::setDelay(float seconds) {
    // This leaves the mode alone; in update() only DELAYED_SINGLE_PLAY counts the delay down and
    // clears waiting.
    delayRemaining = seconds;
    waiting = true;
}

void TileSprite::setColorMode(ColorMode mode) {
    colorMode = mode;
    colorFactor = 1;
    updateCurrentColor();
}

void TileSprite::setTintColor(vuz::Color *color) {
    if (color) {
        // The caller's object is brightened before it is copied, so passing the same colour twice
        // brightens it twice.
        color->add(C::vGrey(0.1f));
        tintColor = *color;
    } else {
        tintColor.reset();
    }
    updateCurrentColor();
}

void TileSprite::setXY(float x, float y) {
    // A NaN in either coordinate leaves the old position whole.
    if (std::isnan(x) || std::isnan(y)) {
        L::error(this, "location set to NaN");
        return;
    }
    this->x = x;
    this->y = y;
    sprite->setOriginBasedPosition(x, y);
}

Ref<vuz::TextureRegion> TileSprite::getTextureRegion() const {
    if (!region) return nullptr;
    if (Tile::isSA_TILES()) return vuz::make<vuz::TextureRegion>(*region);
    return vuz::make<vuz::TextureRegion>(*region, 0, 0, 15, 16);
}

Ref<vuz::Drawable> TileSprite::getDrawable() const {
    if (!region) return nullptr;
    return vuz::make<ColoredTextureRegionDrawable>(getTextureRegion(), sprite->getColor());
}

void TileSprite::updateCTRD(ColoredTextureRegionDrawable &drawable) {
    drawable.set(sprite->getColor(), region, false);
}

vuz::Color &TileSprite::getColor() {
    return sprite->getColor();
}

void TileSprite::setRegion(const Ref<vuz::TextureRegion> &region) {
    this->region = region;
    if (Tile::isSA_TILES())
        sprite->setRegion(*region);
    else
        sprite->setRegion(*region, 0, 0, 15, 16);
    // Setting a region replaces the sprite's orientation with the region's own, so the mirroring
    // is applied again each time.
    sprite->flip(flippedX, flippedY);
}

} // namespace zerel
