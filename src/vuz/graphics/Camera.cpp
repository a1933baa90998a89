/*
 * Moves and turns a camera and converts points between screen and world. The movement methods
 * change position, direction and up but no matrix, so update() must run before the conversions see
 * the change. project() reads combined, while unproject() and getPickRay() read invProjectionView,
 * which only an update with the frustum renews.
 */
#include "vuz/graphics/Camera.h"

#include <cmath>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/math/Quaternion.h"

namespace vuz {

namespace {
float screenWidth() {
    return static_cast<float>(Vuz::graphics->getWidth());
}
float screenHeight() {
    return static_cast<float>(Vuz::graphics->getHeight());
}
} // namespace

void Camera::lookAt(float x, float y, float z) {
    tmpVec_.set(x, y, z).sub(position).nor();
    if (tmpVec_.isZero()) return;
    float dot = tmpVec_.dot(up);
    // The new view runs along up, which would leave normalizeUp() no sideways axis, so the old
    // direction supplies another up. Looking straight up from direction (0,0,-1) and up (0,1,0)
    // gives up (0,0,1).
    if (std::abs(dot - 1) < 0.000000001f)
        up.set(direction).scl(-1);
    else if (std::abs(dot + 1) < 0.000000001f)
        up.set(direction);
    direction.set(tmpVec_);
    normalizeUp();
}

void Camera::normalizeUp() {
    // The first cross product is the camera's right side; crossing that with direction gives an up
    // at 90 degrees to direction.
    tmpVec_.set(direction).crs(up);
    up.set(tmpVec_).crs(direction).nor();
}

void Camera::rotate(float angle, float axisX, float axisY, float axisZ) {
    direction.rotate(angle, axisX, axisY, axisZ);
    up.rotate(angle, axisX, axisY, axisZ);
}

void Camera::rotate(const Vector3 &axis, float angle) {
    direction.rotate(axis, angle);
    up.rotate(axis, angle);
}

void Camera::rotate(const Matrix4 &transform) {
    direction.rot(transform);
    up.rot(transform);
}

void Camera::rotate(const Quaternion &quat) {
    direction.mul(quat);
    up.mul(quat);
}

void Camera::rotateAround(const Vector3 &point, const Vector3 &axis, float angle) {
    tmpVec_.set(point).sub(position);
    // tmpVec_ leads to the point and, once turned and subtracted, back out, so rotate() must not
    // overwrite it. Turning 180 degrees about y around the origin takes (0,0,10) to (0,0,-10).
    translate(tmpVec_);
    rotate(axis, angle);
    tmpVec_.rotate(axis, angle);
    translate(-tmpVec_.x, -tmpVec_.y, -tmpVec_.z);
}

void Camera::transform(const Matrix4 &transform) {
    position.mul(transform);
    rotate(transform);
}

Vector3 &Camera::unproject(Vector3 &screenCoords, float viewportX, float viewportY, float viewportWidth,
                           float viewportHeight) {
    float x = screenCoords.x - viewportX;
    // Flips y: on a screen 600 pixels high, row 0 at the top becomes 600, which a full-screen
    // viewport maps to +1.
    float y = screenHeight() - screenCoords.y - viewportY;
    screenCoords.x = (2 * x) / viewportWidth - 1;
    screenCoords.y = (2 * y) / viewportHeight - 1;
    screenCoords.z = 2 * screenCoords.z - 1;
    return screenCoords.prj(invProjectionView);
}

Vector3 &Camera::unproject(Vector3 &screenCoords) {
    return unproject(screenCoords, 0, 0, screenWidth(), screenHeight());
}

Vector3 &Camera::project(Vector3 &worldCoords) {
    return project(worldCoords, 0, 0, screenWidth(), screenHeight());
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
    // Depth 0 is the near plane and 1 the far one, so the ray starts on the near plane and points
    // into the scene.
    unproject(ray_.origin.set(screenX, screenY, 0), viewportX, viewportY, viewportWidth, viewportHeight);
    unproject(ray_.direction.set(screenX, screenY, 1), viewportX, viewportY, viewportWidth, viewportHeight);
    ray_.direction.sub(ray_.origin).nor();
    return ray_;
}

Ray &Camera::getPickRay(float screenX, float screenY) {
    return getPickRay(screenX, screenY, 0, 0, screenWidth(), screenHeight());
}

} // namespace vuz
