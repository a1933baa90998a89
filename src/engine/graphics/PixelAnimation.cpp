/*
 * Advances a clock in act() and turns it into a frame index that swings back and forth; a changed
 * index swaps the drawable of the underlying pixel image and shows or hides the HUD's slot
 * outline. While the widget is hidden, neither the clock nor the outline is touched here.
 */
#include "engine/graphics/PixelAnimation.h"

#include "engine/HUD/HUD.h"
#include "engine/managers/MM.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {

namespace {
std::vector<vuz::Ref<vuz::TextureRegion>> regionsNamed(const std::string &name) {
    std::vector<vuz::Ref<vuz::TextureRegion>> regions;
    auto found = MM::INSTANCE().getTextureRegions(name);
    for (auto &region : *found)
        regions.push_back(region);
    return regions;
}
vuz::Ref<vuz::Drawable> firstFrame(const std::vector<vuz::Ref<vuz::TextureRegion>> &regions) {
    // Throwing here, in the base initialiser, keeps frameCount above 0, so the remainder in act()
    // has no zero divisor.
    if (regions.empty()) throw vuz::IndexException("0");
    return vuz::make<vuz::TextureRegionDrawable>(regions[0]);
}
} // namespace

PixelAnimation::PixelAnimation(const std::string &name, int32_t fixedScale)
    : PixelAnimation(regionsNamed(name), fixedScale) {}

PixelAnimation::PixelAnimation(const std::vector<vuz::Ref<vuz::TextureRegion>> &regions, int32_t fixedScale)
    : PixelImage(firstFrame(regions), fixedScale), frameCount(static_cast<int32_t>(regions.size())) {
    for (auto &region : regions)
        drawables.push_back(vuz::make<vuz::TextureRegionDrawable>(region));
}

void PixelAnimation::act(float delta) {
    HUD &hud = HUD::getInstance();
    if (isVisible()) {
        if (!hud.gameMenuVisible) animTime += delta;
        int32_t f = vuz::toInt(animTime / frameDuration) % (2 * frameCount);
        // With 4 frames the cycle has 8 steps: 0 1 2 3, then 8 - 4 - 1 = 3, and on to 2 1 0.
        if (f >= frameCount) f = 2 * frameCount - f - 1;
        if (f >= 0 && f != frame) {
            frame = f;
            setDrawable(drawables[f]);
            if (hud.slotOutlineImage) hud.slotOutlineImage->setVisible(frame == 3);
        }
    }
    PixelImage::act(delta);
}

} // namespace zerel
