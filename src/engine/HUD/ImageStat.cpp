/*
 * Shows a stat as a row of equal images, full ones up to the value and empty ones after it, and
 * pulses those that change. The constructors choose the drawables and lay out a first row. A new
 * value then rebuilds the row if the maximum differs, swaps drawables and, unless told not to,
 * hands the changed range to the animation code. The images vector stays in value order even when
 * the row is flipped, so the other steps ignore direction.
 */
#include "engine/HUD/ImageStat.h"

#include "engine/HUD/HUD.h"
#include "engine/ZerelGame.h"
#include "engine/common/L.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/scenes/scene2d/actions/Actions.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"
#include "vuz/utils/Text.h"

namespace zerel {

// With SA tiles, full and empty are two textures; otherwise one region serves both, tinted
// differently. The region and full drawable must be set before setImages, which reads them.
ImageStat::ImageStat(const std::string &name, const vuz::Color &color, bool flip) {
    MM &mm = MM::INSTANCE();
    if (Tile::isSA_TILES()) {
        region = mm.getTexture("ui_" + name + "_full");
        fullDrawable = vuz::make<vuz::TextureRegionDrawable>(region);
        emptyDrawable = vuz::make<vuz::TextureRegionDrawable>(mm.getTexture("ui_" + name + "_empty"));
    } else {
        region = mm.getTexture("res_" + name);
        fullDrawable = vuz::make<ColoredTextureRegionDrawable>(region, color);
        emptyDrawable = vuz::make<ColoredTextureRegionDrawable>(region, emptyColor);
    }
    regionRatio = static_cast<float>(region->getRegionWidth()) / static_cast<float>(region->getRegionHeight());
    L::debug(this, "regionRatio = " + vuz::toText(regionRatio));
    c = color;
    flipY = flip;
    setImages(1);
}

ImageStat::ImageStat(const std::string &name, const vuz::Color &color, const std::optional<std::string> &iconName)
    : ImageStat(name, color, false) {
    ZerelGame &game = ZerelGame::getInstance();
    if (iconName && game.isShowPrayerIcons() && game.isSaTilesEnabled()) {
        iconImage = vuz::make<vuz::Image>(MM::INSTANCE().getTexture(*iconName));
        // The delegated constructor built the row before the icon existed, so it is built again at
        // the same length to put the icon first.
        setImages(static_cast<int32_t>(images.size()));
    }
}

void ImageStat::setFlipY(bool flip) {
    flipY = flip;
    // Rebuilt images all start out full, so the value must be applied again, without a pulse.
    setImages(max);
    updateValue(val, max, true);
}

void ImageStat::updateValue(int32_t value, int32_t newMax) {
    // A shrinking maximum, say 5 to 4, updates silently.
    updateValue(value, newMax, max > newMax);
}

// Going from 2 to 4 pulses images 3 and 4 as growth; going from 4 to 2 pulses the same two as
// loss.
void ImageStat::updateValue(int32_t value, int32_t newMax, bool noPulse) {
    if (newMax != max) setImages(newMax);
    int32_t shown = std::min(newMax, static_cast<int32_t>(images.size()));
    for (int32_t i = 0; i < shown; i++)
        images[i]->setDrawable(i < value ? fullDrawable : emptyDrawable);
    invalidate();
    layout();
    if (noPulse || value > static_cast<int32_t>(images.size())) return;
    if (value < val)
        addAnimations(value + 1, val, false);
    else if (value > val)
        addAnimations(val + 1, value, true);
}

void ImageStat::endPulses() {
    for (auto &image : images)
        if (image->hasActions()) endPulse(*image);
}

// Clearing the actions also drops their closing steps, so scale, layout flag and position are
// restored here.
void ImageStat::endPulse(vuz::Image &image) {
    image.clearActions();
    image.setScale(1);
    image.setLayoutEnabled(true);
    layout();
}

void ImageStat::setImages(int32_t n) {
    clearChildren();
    int32_t scale = HUD::imageScale;
    if (iconImage) add(iconImage).size(static_cast<float>(scale * 10));
    images.assign(static_cast<size_t>(std::max(n, 0)), nullptr);
    float w = static_cast<float>(region->getRegionWidth() * scale);
    float h = static_cast<float>(region->getRegionHeight() * scale);
    bool sa = Tile::isSA_TILES();
    for (int32_t i = 0; i < n; i++) {
        // Flipped with n = 3, index 0 is added last, so filling starts from the far end.
        int32_t idx = flipY ? n - 1 - i : i;
        images[idx] = vuz::make<vuz::Image>(fullDrawable);
        auto &cell = add(images[idx]).size(w, h);
        if (sa)
            cell.space(0);
        else
            cell.spaceLeft(static_cast<float>(scale));
    }
}

// The range is one-based and inclusive; from must be at least 1.
void ImageStat::addAnimations(int32_t from, int32_t to, bool grow) {
    auto count = static_cast<int32_t>(images.size());
    if (from > count || to > count) {
        L::error(this, "image out of range");
        return;
    }
    float h = HUD::statHeight;
    float dy = grow ? -h : h * 0.5f;
    // With a height of 20 and ratio 0.5, growth shifts by (-10, -20) and loss by (5, 10).
    float dx = grow ? regionRatio * dy : dy * regionRatio;
    float peak = grow ? 2.0f : 0.5f;
    for (int32_t i = from; i <= to; i++) {
        auto &image = images[i - 1];
        // The moves are relative, so a second pulse started midway would leave the image
        // displaced.
        if (image->hasActions()) {
            L::debug(this, "clearing existing animation");
            endPulse(*image);
        }
        using A = vuz::Actions;
        image->addAction(
            A::sequence(A::layout(false),
                        A::parallel(A::scaleTo(peak, peak, HALF_ANIM_DURATION), A::moveBy(dx, dy, HALF_ANIM_DURATION)),
                        A::parallel(A::scaleTo(1, 1, HALF_ANIM_DURATION), A::moveBy(-dx, -dy, HALF_ANIM_DURATION)),
                        A::layout(true)));
    }
}

} // namespace zerel
