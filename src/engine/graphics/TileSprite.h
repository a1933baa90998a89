#pragma once
// The picture of anything on the board: the frames of one named art played in an animation mode, tinted by
// a base colour, an optional tint and a flickering or pulsing brightness, drawn by one sprite placed by its
// centre. It also tells the world whether it still plays something the turn must wait for.

#include <cstdint>
#include <optional>
#include <string>

#include "vuz/graphics/Color.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Object.h"

namespace vuz {
class Batch;
class Drawable;
class Sprite;
class TextureRegion;
} // namespace vuz

namespace zerel {

class ColoredTextureRegionDrawable;

class TileSprite : public vuz::Object {
public:
    enum class AnimationMode {
        UNSET,
        NONE,
        LOOP,
        PINGPONG,
        PINGPONG_DWELL,
        SINGLE_PLAY,
        DELAYED_SINGLE_PLAY,
        RANDOM,
        RANDOM_STATIC
    };
    enum class ColorMode { STATIC, FLICKER, PULSE };
    using Frames = vuz::Array<vuz::Ref<vuz::TextureRegion>>;

    static constexpr int32_t TERRAIN_LAYER = 0, GROUND_LAYER = 1, LOW_LAYER = 2, MONSTER_LAYER = 3, EQUIPPED_LAYER = 4,
                             STATUS_LAYER = 5, PROJECTILE_LAYER = 6, OVERLAY_LAYER = 7, LAYER_COUNT = 8;

    // Sized and centred for the tile art in use: 32 by 38 about (16, 14), or 15 by 16 about (7.5, 7.5).
    TileSprite();

    // Reloads the frames by name after loading, keeping mode, duration, colour mode and activity.
    virtual void restore();
    virtual void set(int32_t layer, const std::optional<std::string> &art);
    virtual void set(int32_t layer, const std::optional<std::string> &art, const vuz::Color &color);
    virtual void set(const std::optional<std::string> &art, const vuz::Color &color);
    virtual void set(int32_t layer) { this->layer = layer; }
    // In the current art an opaque colour counts as white: only translucent colours tint.
    virtual void set(const vuz::Color &color);
    // All numbered frames of the art; none disables the sprite.
    virtual void set(const std::optional<std::string> &art);
    // Chooses a mode while none is set (two frames RANDOM, one NONE, else PINGPONG).
    virtual void set(const vuz::Ref<Frames> &frames);
    virtual void set(const vuz::Ref<Frames> &frames, AnimationMode mode);
    virtual void overrideDimensions(int32_t width, int32_t height, int32_t originX, int32_t originY);
    // Back to the size and centre the constructor gave, for the art in use (undoes overrideDimensions).
    void useArtDimensions();
    virtual bool isRunning() const;
    virtual void disable() { active = false; }
    virtual void setAlpha(float a);
    virtual const std::optional<std::string> &getTextureString() const { return textureString; }
    // Draws the current frame without updating, whatever active and waiting say.
    virtual void renderStatic(vuz::Batch &batch);
    virtual void render(vuz::Batch &batch, float delta);
    virtual void update(float delta);
    virtual void updateCurrentColor();
    virtual void setFlipX(bool flip);
    virtual void setAnimationMode(AnimationMode mode);
    virtual void setAnimationMode(AnimationMode mode, float frameDuration);
    virtual void setDelay(float seconds);
    virtual void setColorMode(ColorMode mode);
    // Adds grey 0.1 to the caller's colour itself (clamped, alpha 1) and tints with it; null clears the tint.
    virtual void setTintColor(vuz::Color *color);
    virtual void setXY(float x, float y);
    // A new region: the frame, or its top-left 15 by 16 in the legacy art.
    virtual vuz::Ref<vuz::TextureRegion> getTextureRegion() const;
    // A new tinted drawable of getTextureRegion() in the sprite's colour; null without a frame.
    virtual vuz::Ref<vuz::Drawable> getDrawable() const;
    // Gives the drawable the sprite's colour and frame, unmirrored.
    virtual void updateCTRD(ColoredTextureRegionDrawable &drawable);
    virtual vuz::Color &getColor();
    void setRegion(const vuz::Ref<vuz::TextureRegion> &region);

    int32_t layer = GROUND_LAYER;
    std::optional<std::string> textureString;
    bool active = true;
    bool waiting = false;
    bool forceRunning = false;
    float x = 0, y = 0;
    vuz::Ref<vuz::Sprite> sprite;
    vuz::Ref<vuz::TextureRegion> region;
    bool flippedX = false, flippedY = false;
    AnimationMode animationMode = AnimationMode::UNSET;
    vuz::Ref<Frames> textureRegions;
    int32_t frame = 0;
    int32_t frameCount = 0;
    float animTime = 0;
    float frameDuration = 0.1f;
    float delayRemaining = 0;
    ColorMode colorMode = ColorMode::STATIC;
    vuz::Color baseColor = vuz::Color::WHITE;
    vuz::Color currentColor = vuz::Color::WHITE;
    std::optional<vuz::Color> tintColor;
    float colorMin = 0.7f;
    float colorFactor = 1.0f;
    float colorFlickerRate = 0.1f;
    float colorPulseRate = 0.01f;
    bool colorIncreasing = false;

    static const char *nameOf(AnimationMode mode);

private:
    void showFrame(int32_t index);
};

} // namespace zerel
