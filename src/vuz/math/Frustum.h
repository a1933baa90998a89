#pragma once
// The truncated pyramid a camera sees: six planes and eight corners rebuilt from the inverse combined
// projection-view matrix, with containment tests for points, spheres and boxes used for culling.

#include <array>

#include "vuz/math/Plane.h"
#include "vuz/math/Vector3.h"

namespace vuz {

class BoundingBox;
class Matrix4;

class Frustum {
public:
    // The clip-space cube: the near face (z = -1) counter-clockwise from bottom left, then the far face.
    static constexpr std::array<Vector3, 8> clipSpacePlanePoints = {
        Vector3(-1, -1, -1), Vector3(1, -1, -1), Vector3(1, 1, -1), Vector3(-1, 1, -1),
        Vector3(-1, -1, 1),  Vector3(1, -1, 1),  Vector3(1, 1, 1),  Vector3(-1, 1, 1)};
    static constexpr std::array<float, 24> clipSpacePlanePointsArray = {-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1,
                                                                        -1, -1, 1,  1, -1, 1,  1, 1, 1,  -1, 1, 1};

    // Near, far, left, right, top, bottom.
    std::array<Plane, 6> planes;
    std::array<Vector3, 8> planePoints;
    std::array<float, 24> planePointsArray = {};

    Frustum() = default;

    // Rebuilds the corners and planes from the inverse of the combined projection-view matrix.
    void update(const Matrix4 &inverseProjectionView);
    // Points on a plane are inside.
    bool pointInFrustum(const Vector3 &point) const;
    bool pointInFrustum(float x, float y, float z) const;
    bool sphereInFrustum(const Vector3 &center, float radius) const;
    bool sphereInFrustum(float x, float y, float z, float radius) const;
    // Ignores the near and far planes.
    bool sphereInFrustumWithoutNearFar(const Vector3 &center, float radius) const;
    bool sphereInFrustumWithoutNearFar(float x, float y, float z, float radius) const;
    // Conservative: a box outside near an edge or corner may still be reported inside.
    bool boundsInFrustum(const BoundingBox &bounds) const;
    bool boundsInFrustum(const Vector3 &center, const Vector3 &dimensions) const;
    bool boundsInFrustum(float x, float y, float z, float halfWidth, float halfHeight, float halfDepth) const;

private:
    bool sphereInPlanes(int first, float x, float y, float z, float radius) const;
    bool cornersInFrustum(const std::array<Vector3, 8> &corners) const;
};

} // namespace vuz
