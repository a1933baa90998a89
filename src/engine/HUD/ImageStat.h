#pragma once
// A resource shown as a row of pixel-art pips, full up to the value and empty beyond it; each pip that
// changes pulses briefly (large when filled, small when emptied).

#include <optional>
#include <string>
#include <vector>

#include "engine/HUD/Stat.h"

namespace vuz {
class Drawable;
class Image;
class TextureRegion;
} // namespace vuz

namespace zerel {

class ImageStat : public Stat {
public:
    static constexpr float HALF_ANIM_DURATION = 0.1f;
    static constexpr bool VERBOSE = true;

    std::vector<vuz::Ref<vuz::Image>> images;
    vuz::Color c;
    // The full pip's art, for its size.
    vuz::Ref<vuz::TextureRegion> region;
    vuz::Ref<vuz::Drawable> fullDrawable, emptyDrawable;
    vuz::Ref<vuz::Image> iconImage;
    float regionRatio = 1;
    // Fill from the right-hand end.
    bool flipY = false;

    ImageStat(const std::string &name, const vuz::Color &color, bool flipY);
    // With an icon first, while the prayer-icon and tile-art options are both on.
    ImageStat(const std::string &name, const vuz::Color &color, const std::optional<std::string> &iconName);

    virtual void setFlipY(bool flip);
    // noPulse skips the pulses.
    virtual void updateValue(int32_t value, int32_t max, bool noPulse);
    // Every pip at rest in its place at once, its pulse cut short.
    virtual void endPulses();

protected:
    // Never pulses when the maximum shrinks.
    void updateValue(int32_t value, int32_t max) override;

private:
    void setImages(int32_t n);
    void addAnimations(int32_t from, int32_t to, bool grow);
    void endPulse(vuz::Image &image);
};

} // namespace zerel
