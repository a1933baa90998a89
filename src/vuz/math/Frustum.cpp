/*
 * Rebuilds a camera's view volume and tests shapes against its planes, rejecting a shape once a
 * single plane has it wholly on the back side. Call update whenever the camera matrix changes,
 * since the tests read only the stored planes and would otherwise answer for the old view. The box
 * tests all reduce to eight corners and share one routine, as the sphere tests share another.
 */
#include "vuz/math/Frustum.h"

#include <algorithm>

#include "vuz/math/Matrix4.h"
#include "vuz/math/collision/BoundingBox.h"

namespace vuz {

void Frustum::update(const Matrix4 &inverseProjectionView) {
    // The projection below overwrites its input, so each update starts again from a fresh copy of
    // the clip-space cube: 8 points of 3 floats.
    std::copy(clipSpacePlanePointsArray.begin(), clipSpacePlanePointsArray.end(), planePointsArray.begin());
    Matrix4::prj(inverseProjectionView.val, planePointsArray, 0, 8, 3);
    for (int i = 0, j = 0; i < 8; i++) {
        Vector3 &v = planePoints[i];
        v.x = planePointsArray[j++];
        v.y = planePointsArray[j++];
        v.z = planePointsArray[j++];
    }
    // The order of the three corners decides which way a plane faces. The tests treat Back as
    // outside, so the interior must stay in front; swapping two corners would turn that plane
    // round. The plane order matters too, as near and far must hold slots 0 and 1 to be skippable.
    planes[0].set(planePoints[1], planePoints[0], planePoints[2]);
    planes[1].set(planePoints[4], planePoints[5], planePoints[7]);
    planes[2].set(planePoints[0], planePoints[4], planePoints[3]);
    planes[3].set(planePoints[5], planePoints[1], planePoints[6]);
    planes[4].set(planePoints[2], planePoints[3], planePoints[6]);
    planes[5].set(planePoints[4], planePoints[0], planePoints[1]);
}

bool Frustum::pointInFrustum(const Vector3 &point) const {
    for (const Plane &plane : planes) {
        if (plane.testPoint(point) == Plane::PlaneSide::Back) return false;
    }
    return true;
}

bool Frustum::pointInFrustum(float x, float y, float z) const {
    for (const Plane &plane : planes) {
        if (plane.testPoint(x, y, z) == Plane::PlaneSide::Back) return false;
    }
    return true;
}

// Starting at first = 2 leaves out the near and far planes.
bool Frustum::sphereInPlanes(int first, float x, float y, float z, float radius) const {
    for (int i = first; i < 6; i++) {
        const Plane &plane = planes[i];
        // Reads as signed distance below -radius, which needs unit-length normals. With radius 2,
        // a centre 3 behind the plane is rejected, while one exactly 2 behind still touches it and
        // is kept.
        if ((plane.normal.x * x + plane.normal.y * y + plane.normal.z * z) < (-radius - plane.d)) return false;
    }
    return true;
}

bool Frustum::sphereInFrustum(const Vector3 &center, float radius) const {
    return sphereInPlanes(0, center.x, center.y, center.z, radius);
}

bool Frustum::sphereInFrustum(float x, float y, float z, float radius) const {
    return sphereInPlanes(0, x, y, z, radius);
}

bool Frustum::sphereInFrustumWithoutNearFar(const Vector3 &center, float radius) const {
    return sphereInPlanes(2, center.x, center.y, center.z, radius);
}

bool Frustum::sphereInFrustumWithoutNearFar(float x, float y, float z, float radius) const {
    return sphereInPlanes(2, x, y, z, radius);
}

// Rejects only when one plane has all eight corners behind it. Asking merely whether some corner
// is inside would lose a box large enough to surround the whole frustum.
bool Frustum::cornersInFrustum(const std::array<Vector3, 8> &corners) const {
    for (const Plane &plane : planes) {
        bool allBack = true;
        for (const Vector3 &corner : corners) {
            if (plane.testPoint(corner) != Plane::PlaneSide::Back) {
                allBack = false;
                break;
            }
        }
        if (allBack) return false;
    }
    return true;
}

bool Frustum::boundsInFrustum(const BoundingBox &bounds) const {
    std::array<Vector3, 8> corners;
    bounds.getCorner000(corners[0]);
    bounds.getCorner001(corners[1]);
    bounds.getCorner010(corners[2]);
    bounds.getCorner011(corners[3]);
    bounds.getCorner100(corners[4]);
    bounds.getCorner101(corners[5]);
    bounds.getCorner110(corners[6]);
    bounds.getCorner111(corners[7]);
    return cornersInFrustum(corners);
}

bool Frustum::boundsInFrustum(const Vector3 &center, const Vector3 &dimensions) const {
    // Dimensions are full sizes while the float overload takes half extents: a box 4 wide centred
    // at x = 10 spans 8 to 12.
    return boundsInFrustum(center.x, center.y, center.z, dimensions.x * 0.5f, dimensions.y * 0.5f, dimensions.z * 0.5f);
}

bool Frustum::boundsInFrustum(float x, float y, float z, float halfWidth, float halfHeight, float halfDepth) const {
    std::array<Vector3, 8> corners = {
        Vector3(x + halfWidth, y + halfHeight, z + halfDepth), Vector3(x + halfWidth, y + halfHeight, z - halfDepth),
        Vector3(x + halfWidth, y - halfHeight, z + halfDepth), Vector3(x + halfWidth, y - halfHeight, z - halfDepth),
        Vector3(x - halfWidth, y + halfHeight, z + halfDepth), Vector3(x - halfWidth, y + halfHeight, z - halfDepth),
        Vector3(x - halfWidth, y - halfHeight, z + halfDepth), Vector3(x - halfWidth, y - halfHeight, z - halfDepth)};
    return cornersInFrustum(corners);
}

} // namespace vuz
