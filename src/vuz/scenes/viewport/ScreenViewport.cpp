/*
 * Covers the window with the screen rectangle and derives the world size from it, so resizing
 * shows more or less world instead of scaling it.
 */
#include "vuz/scenes/viewport/ScreenViewport.h"

#include "vuz/graphics/OrthographicCamera.h"

namespace vuz {

ScreenViewport::ScreenViewport() : ScreenViewport(make<OrthographicCamera>()) {}

ScreenViewport::ScreenViewport(Ref<Camera> camera) {
    setCamera(std::move(camera));
}

void ScreenViewport::update(int screenWidth, int screenHeight, bool centerCamera) {
    setScreenBounds(0, 0, screenWidth, screenHeight);
    // At 0.5 units per pixel, an 800-pixel width shows 400 world units.
    setWorldSize(static_cast<float>(screenWidth) * unitsPerPixel_, static_cast<float>(screenHeight) * unitsPerPixel_);
    apply(centerCamera);
}

} // namespace vuz
