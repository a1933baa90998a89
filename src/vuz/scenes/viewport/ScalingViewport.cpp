/*
 * Fits a fixed world into a window of changing size. Each update asks the scaling rule for a size,
 * centres that rectangle in the window and applies it to GL and the camera. The constructors only
 * store the world size and camera, so the screen rectangle stays empty until the first update.
 */
#include "vuz/scenes/viewport/ScalingViewport.h"

#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/math/MathUtils.h"
#include "vuz/scenes/viewport/Scaling.h"

namespace vuz {

ScalingViewport::ScalingViewport(const Scaling &scaling, float worldWidth, float worldHeight)
    : ScalingViewport(scaling, worldWidth, worldHeight, make<OrthographicCamera>()) {}

ScalingViewport::ScalingViewport(const Scaling &scaling, float worldWidth, float worldHeight, Ref<Camera> camera)
    : scaling_(&scaling) {
    setWorldSize(worldWidth, worldHeight);
    setCamera(std::move(camera));
}

void ScalingViewport::update(int screenWidth, int screenHeight, bool centerCamera) {
    const Vector2 &scaled = scaling_->apply(getWorldWidth(), getWorldHeight(), static_cast<float>(screenWidth),
                                            static_cast<float>(screenHeight));
    // With fit, an 800 x 480 world in a 1000 x 700 window scales by 1.25 to 1000 x 600, leaving 50
    // pixels below and above.
    int viewportWidth = MathUtils::round(scaled.x);
    int viewportHeight = MathUtils::round(scaled.y);
    // Centred; an odd remainder puts the extra pixel above or to the right.
    setScreenBounds((screenWidth - viewportWidth) / 2, (screenHeight - viewportHeight) / 2, viewportWidth,
                    viewportHeight);
    apply(centerCamera);
}

} // namespace vuz
