#include "vuz/graphics/Camera.h"

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"

namespace vuz {

Vector3 &Camera::unproject(Vector3 &screenCoords, float viewportX, float viewportY, float viewportWidth,
                           float viewportHeight) {
    float x = screenCoords.x - viewportX;
    float y = static_cast<float>(Vuz::graphics->getHeight()) - screenCoords.y - viewportY;
    screenCoords.x = (2 * x) / viewportWidth - 1;
    screenCoords.y = (2 * y) / viewportHeight - 1;
    screenCoords.z = 2 * screenCoords.z - 1;
    screenCoords.prj(invProjectionView);
    return screenCoords;
}

Vector3 &Camera::project(Vector3 &worldCoords, float viewportX, float viewportY, float viewportWidth,
                         float viewportHeight) {
    worldCoords.prj(combined);
    worldCoords.x = viewportWidth * (worldCoords.x + 1) / 2 + viewportX;
    worldCoords.y = viewportHeight * (worldCoords.y + 1) / 2 + viewportY;
    worldCoords.z = (worldCoords.z + 1) / 2;
    return worldCoords;
}

Ray &Camera::getPickRay(float screenX, float screenY, float viewportX, float viewportY, float viewportWidth,
                        float viewportHeight) {
    unproject(ray_.origin.set(screenX, screenY, 0), viewportX, viewportY, viewportWidth, viewportHeight);
    unproject(ray_.direction.set(screenX, screenY, 1), viewportX, viewportY, viewportWidth, viewportHeight);
    ray_.direction.sub(ray_.origin).nor();
    return ray_;
}

} // namespace vuz
