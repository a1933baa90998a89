#include "vuz/graphics/OrthographicCamera.h"

namespace vuz {

OrthographicCamera::OrthographicCamera(float viewportWidth, float viewportHeight) {
    near = 0;
    this->viewportWidth = viewportWidth;
    this->viewportHeight = viewportHeight;
    update();
}

void OrthographicCamera::update(bool updateFrustum) {
    projection.setToOrtho(zoom * -viewportWidth / 2, zoom * (viewportWidth / 2), zoom * -(viewportHeight / 2),
                          zoom * viewportHeight / 2, near, far);
    view.setToLookAt(position, tmp_.set(position).add(direction), up);
    combined.set(projection);
    combined.mul(view);
    if (updateFrustum) {
        invProjectionView.set(combined);
        invProjectionView.inv();
    }
}

void OrthographicCamera::setToOrtho(bool yDown, float viewportWidth, float viewportHeight) {
    if (yDown) {
        up.set(0, -1, 0);
        direction.set(0, 0, 1);
    } else {
        up.set(0, 1, 0);
        direction.set(0, 0, -1);
    }
    position.set(zoom * viewportWidth / 2.0f, zoom * viewportHeight / 2.0f, 0);
    this->viewportWidth = viewportWidth;
    this->viewportHeight = viewportHeight;
    update();
}

} // namespace vuz
