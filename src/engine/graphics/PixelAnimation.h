#pragma once
// A pixel image that runs through the numbered frames of one animation forwards and back (each end frame
// shows for two periods); it stands still while an in-game menu is open, and its frame 3 shows the HUD's
// slot outline.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/PixelImage.h"

namespace vuz {
class TextureRegion;
class TextureRegionDrawable;
} // namespace vuz

namespace zerel {

class PixelAnimation : public PixelImage {
public:
    // The frames named so in the atlases.
    PixelAnimation(const std::string &name, int32_t fixedScale);
    // An empty frame list is an index error.
    PixelAnimation(const std::vector<vuz::Ref<vuz::TextureRegion>> &regions, int32_t fixedScale);

    // Needs the HUD.
    void act(float delta) override;

    std::vector<vuz::Ref<vuz::TextureRegionDrawable>> drawables;
    float animTime = 0;
    float frameDuration = 0.1f;
    int32_t frameCount;
    int32_t frame = 0;
};

} // namespace zerel
