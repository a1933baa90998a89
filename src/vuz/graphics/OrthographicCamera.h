#pragma once
// A parallel projection of a viewport-sized area scaled by a zoom factor, centred on the camera's position.

#include "vuz/graphics/Camera.h"

namespace vuz {

class OrthographicCamera : public Camera {
public:
    // World units per viewport unit.
    float zoom = 1;

    OrthographicCamera() { near = 0; }
    OrthographicCamera(float viewportWidth, float viewportHeight);

    using Camera::update;
    void update(bool updateFrustum) override;
    // Places the camera so that world (0, 0) is the bottom-left (or, y down, the top-left) corner of the view.
    void setToOrtho(bool yDown, float viewportWidth, float viewportHeight);

private:
    Vector3 tmp_;
};

} // namespace vuz
