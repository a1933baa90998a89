/*
 * Derives the projection, view, combined and frustum data from the camera's position, direction,
 * up, zoom and viewport size, so a change to those fields shows only after update has run.
 */
#include "vuz/graphics/OrthographicCamera.h"

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"

namespace vuz {

OrthographicCamera::OrthographicCamera(float viewportWidth, float viewportHeight) {
    this->viewportWidth = viewportWidth;
    this->viewportHeight = viewportHeight;
    near = 0;
    update();
}

void OrthographicCamera::update(bool updateFrustum) {
    projection.setToOrtho(zoom * -viewportWidth / 2, zoom * (viewportWidth / 2), zoom * -(viewportHeight / 2),
                          zoom * viewportHeight / 2, near, far);
    view.setToLookAt(position, tmp_.set(position).add(direction), up);
    combined.set(projection);
    Matrix4::mul(combined.val, view.val);
    // Passing false saves the matrix inversion but leaves invProjectionView and the frustum as the
    // last full update made them.
    if (updateFrustum) {
        invProjectionView.set(combined);
        Matrix4::inv(invProjectionView.val);
        frustum.update(invProjectionView);
    }
}

void OrthographicCamera::setToOrtho(bool yDown) {
    setToOrtho(yDown, static_cast<float>(Vuz::graphics->getWidth()), static_cast<float>(Vuz::graphics->getHeight()));
}

void OrthographicCamera::setToOrtho(bool yDown, float viewportWidth, float viewportHeight) {
    // Direction turns together with up, so direction cross up stays (1, 0, 0) and x still grows to
    // the right.
    if (yDown) {
        up.set(0, -1, 0);
        direction.set(0, 0, 1);
    } else {
        up.set(0, 1, 0);
        direction.set(0, 0, -1);
    }
    // At zoom 1 an 800 by 480 viewport puts the camera at (400, 240), so x spans 0 to 800.
    position.set(zoom * viewportWidth / 2.0f, zoom * viewportHeight / 2.0f, 0);
    this->viewportWidth = viewportWidth;
    this->viewportHeight = viewportHeight;
    update();
}

} // namespace vuz
