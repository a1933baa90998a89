/*
 * Keeps GL and the camera in step with one screen rectangle and world size, and converts points
 * between the two spaces. The setters only store values; apply passes them on, and subclasses call
 * it at the end of update. Conversions read the stored rectangle but go through the camera, so
 * they match the picture only after an apply. A camera must be set before any of this runs.
 */
#include "vuz/scenes/viewport/Viewport.h"

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Camera.h"
#include "vuz/graphics/glutils/HdpiUtils.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/utils/ScissorStack.h"

namespace vuz {

void Viewport::apply(bool centerCamera) {
    HdpiUtils::glViewport(screenX_, screenY_, screenWidth_, screenHeight_);
    camera_->viewportWidth = worldWidth_;
    camera_->viewportHeight = worldHeight_;
    // Half the world size puts the world's origin at the bottom left corner of the view. Without
    // centring, the camera keeps its position.
    if (centerCamera) camera_->position.set(worldWidth_ / 2, worldHeight_ / 2, 0);
    // Last, so that the camera recomputes from the size and position just written.
    camera_->update();
}

// The base rule ignores the window size and applies the stored values unchanged.
void Viewport::update(int, int, bool centerCamera) {
    apply(centerCamera);
}

Vector2 &Viewport::unproject(Vector2 &screenCoords) {
    // The camera works on three coordinates, so the point passes through the scratch vector and
    // its depth is dropped afterwards.
    tmp_.set(screenCoords.x, screenCoords.y, 1);
    camera_->unproject(tmp_, static_cast<float>(screenX_), static_cast<float>(screenY_),
                       static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
    screenCoords.set(tmp_.x, tmp_.y);
    return screenCoords;
}

Vector2 &Viewport::project(Vector2 &worldCoords) {
    tmp_.set(worldCoords.x, worldCoords.y, 1);
    camera_->project(tmp_, static_cast<float>(screenX_), static_cast<float>(screenY_), static_cast<float>(screenWidth_),
                     static_cast<float>(screenHeight_));
    worldCoords.set(tmp_.x, tmp_.y);
    return worldCoords;
}

Vector3 &Viewport::unproject(Vector3 &screenCoords) {
    return camera_->unproject(screenCoords, static_cast<float>(screenX_), static_cast<float>(screenY_),
                              static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
}

Vector3 &Viewport::project(Vector3 &worldCoords) {
    return camera_->project(worldCoords, static_cast<float>(screenX_), static_cast<float>(screenY_),
                            static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
}

Ray &Viewport::getPickRay(float screenX, float screenY) {
    return camera_->getPickRay(screenX, screenY, static_cast<float>(screenX_), static_cast<float>(screenY_),
                               static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
}

void Viewport::calculateScissors(const Matrix4 &batchTransform, const Rectangle &area, Rectangle &scissor) {
    ScissorStack::calculateScissors(*camera_, static_cast<float>(screenX_), static_cast<float>(screenY_),
                                    static_cast<float>(screenWidth_), static_cast<float>(screenHeight_), batchTransform,
                                    area, scissor);
}

Vector2 &Viewport::toScreenCoordinates(Vector2 &worldCoords, const Matrix4 &transformMatrix) {
    tmp_.set(worldCoords.x, worldCoords.y, 0);
    // The transform comes first, because the camera projects from world space, not from the
    // batch's local space.
    tmp_.mul(transformMatrix);
    camera_->project(tmp_, static_cast<float>(screenX_), static_cast<float>(screenY_), static_cast<float>(screenWidth_),
                     static_cast<float>(screenHeight_));
    // Flips the projected y to run downwards: in a window 600 high, 150 becomes 450.
    tmp_.y = static_cast<float>(Vuz::graphics->getHeight()) - tmp_.y;
    worldCoords.x = tmp_.x;
    worldCoords.y = tmp_.y;
    return worldCoords;
}

int Viewport::getRightGutterWidth() const {
    // Negative when the rectangle reaches past the window's right edge, as it can with a covering
    // rule.
    return Vuz::graphics->getWidth() - (screenX_ + screenWidth_);
}

int Viewport::getTopGutterHeight() const {
    return Vuz::graphics->getHeight() - (screenY_ + screenHeight_);
}

} // namespace vuz
