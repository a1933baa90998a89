#pragma once
// A viewer's position and orientation in world space and the matrices that take world coordinates to the
// screen; it turns screen points into world points and back and builds pick rays. Changes to the vectors
// reach the matrices at the next update().

#include "vuz/math/Frustum.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector3.h"
#include "vuz/math/collision/Ray.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Quaternion;

class Camera : public Object {
public:
    Vector3 position{0, 0, 0};
    Vector3 direction{0, 0, -1};
    Vector3 up{0, 1, 0};
    Matrix4 projection;
    Matrix4 view;
    // projection x view, and its inverse.
    Matrix4 combined;
    Matrix4 invProjectionView;
    float near = 1;
    float far = 100;
    float viewportWidth = 0;
    float viewportHeight = 0;
    Frustum frustum;

    // Rebuilds the matrices; with updateFrustum also the inverse and the frustum.
    virtual void update() = 0;
    virtual void update(bool updateFrustum) = 0;

    // Orientation and placement; none of them updates the matrices. Angles are in degrees.
    void lookAt(float x, float y, float z);
    void lookAt(const Vector3 &target) { lookAt(target.x, target.y, target.z); }
    void normalizeUp();
    void rotate(float angle, float axisX, float axisY, float axisZ);
    void rotate(const Vector3 &axis, float angle);
    void rotate(const Matrix4 &transform);
    void rotate(const Quaternion &quat);
    void rotateAround(const Vector3 &point, const Vector3 &axis, float angle);
    void transform(const Matrix4 &transform);
    void translate(float x, float y, float z) { position.add(x, y, z); }
    void translate(const Vector3 &vec) { position.add(vec); }

    // Screen and world. Screen points have y down for unproject and pick rays, up for project's results; a
    // viewport is measured in pixels from the bottom-left corner; the screen is Vuz::graphics' surface.
    Vector3 &unproject(Vector3 &screenCoords, float viewportX, float viewportY, float viewportWidth,
                       float viewportHeight);
    Vector3 &unproject(Vector3 &screenCoords);
    Vector3 &project(Vector3 &worldCoords);
    Vector3 &project(Vector3 &worldCoords, float viewportX, float viewportY, float viewportWidth, float viewportHeight);
    // The camera's one ray, reused by every call.
    Ray &getPickRay(float screenX, float screenY, float viewportX, float viewportY, float viewportWidth,
                    float viewportHeight);
    Ray &getPickRay(float screenX, float screenY);

private:
    Vector3 tmpVec_;
    Ray ray_;
};

} // namespace vuz
