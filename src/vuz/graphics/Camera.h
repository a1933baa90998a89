#pragma once
// A viewer's position and orientation with the matrices that take world coordinates to the screen, turning
// screen points into world points and back. The matrices follow the vectors at the next update().

#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector3.h"
#include "vuz/math/collision/Ray.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Camera : public Object {
public:
    Vector3 position;
    Vector3 direction{0, 0, -1};
    Vector3 up{0, 1, 0};
    Matrix4 projection;
    Matrix4 view;
    // projection x view.
    Matrix4 combined;
    Matrix4 invProjectionView;
    float near = 1;
    float far = 100;
    float viewportWidth = 0;
    float viewportHeight = 0;

    void update() { update(true); }
    // Rebuilds the matrices; with updateFrustum also the inverse.
    virtual void update(bool updateFrustum) = 0;

    // A window point (y down; z 0 on the near plane, 1 on the far plane) to world coordinates, in place. The
    // viewport is the area drawn into, in pixels from the window's bottom left.
    Vector3 &unproject(Vector3 &screenCoords, float viewportX, float viewportY, float viewportWidth,
                       float viewportHeight);
    // A world point to window coordinates (y up, z in 0..1), in place.
    Vector3 &project(Vector3 &worldCoords, float viewportX, float viewportY, float viewportWidth, float viewportHeight);
    // The ray from the near to the far plane through the window point; the same object every call.
    Ray &getPickRay(float screenX, float screenY, float viewportX, float viewportY, float viewportWidth,
                    float viewportHeight);

private:
    Ray ray_;
};

} // namespace vuz
