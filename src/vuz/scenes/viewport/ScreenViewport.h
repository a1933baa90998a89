#pragma once
// A viewport over the whole window whose world size follows the window size, in world units per pixel.

#include "vuz/scenes/viewport/Viewport.h"

namespace vuz {

class ScreenViewport : public Viewport {
public:
    // With a new orthographic camera.
    ScreenViewport();
    explicit ScreenViewport(Ref<Camera> camera);

    using Viewport::update;
    void update(int screenWidth, int screenHeight, bool centerCamera) override;
    float getUnitsPerPixel() const { return unitsPerPixel_; }
    void setUnitsPerPixel(float unitsPerPixel) { unitsPerPixel_ = unitsPerPixel; }

private:
    float unitsPerPixel_ = 1;
};

} // namespace vuz
