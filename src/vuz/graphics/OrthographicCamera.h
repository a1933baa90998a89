#pragma once
// A parallel projection of a viewport-sized area scaled by a zoom factor: the camera of every stage,
// viewport and the board.

#include "vuz/graphics/Camera.h"
#include "vuz/math/Vector2.h"

namespace vuz {

class OrthographicCamera : public Camera {
public:
    // World units per unit of the viewport: 2 shows twice the width and height.
    float zoom = 1;

    // Identity matrices, no update.
    OrthographicCamera() { near = 0; }
    // The viewport size around the origin, updated.
    OrthographicCamera(float viewportWidth, float viewportHeight);

    void update() override { update(true); }
    void update(bool updateFrustum) override;
    // Places the camera so world (0, 0) is the bottom-left corner of the view, or the top-left with y down.
    void setToOrtho(bool yDown);
    void setToOrtho(bool yDown, float viewportWidth, float viewportHeight);
    // Turns up about the viewing axis.
    void rotate(float angle) { Camera::rotate(direction, angle); }
    using Camera::rotate;
    void translate(float x, float y) { Camera::translate(x, y, 0); }
    void translate(const Vector2 &vec) { translate(vec.x, vec.y); }
    using Camera::translate;

private:
    Vector3 tmp_;
};

} // namespace vuz
