#pragma once
// An axis-aligned 3D box kept as its minimum and maximum corners plus the derived centre and dimensions;
// grows around points, spheres and boxes, is re-fitted around its transformed corners, and answers
// containment and overlap.

#include <span>
#include <string>

#include "vuz/math/Vector3.h"

namespace vuz {

class Matrix4;

class BoundingBox {
public:
    Vector3 min;
    Vector3 max;
    Vector3 cnt;
    Vector3 dim;

    // A valid box of zero size at the origin.
    BoundingBox();
    BoundingBox(const Vector3 &minimum, const Vector3 &maximum);

    Vector3 &getCenter(Vector3 &out) const { return out.set(cnt); }
    float getCenterX() const { return cnt.x; }
    float getCenterY() const { return cnt.y; }
    float getCenterZ() const { return cnt.z; }
    Vector3 &getCorner000(Vector3 &out) const { return out.set(min.x, min.y, min.z); }
    Vector3 &getCorner001(Vector3 &out) const { return out.set(min.x, min.y, max.z); }
    Vector3 &getCorner010(Vector3 &out) const { return out.set(min.x, max.y, min.z); }
    Vector3 &getCorner011(Vector3 &out) const { return out.set(min.x, max.y, max.z); }
    Vector3 &getCorner100(Vector3 &out) const { return out.set(max.x, min.y, min.z); }
    Vector3 &getCorner101(Vector3 &out) const { return out.set(max.x, min.y, max.z); }
    Vector3 &getCorner110(Vector3 &out) const { return out.set(max.x, max.y, min.z); }
    Vector3 &getCorner111(Vector3 &out) const { return out.set(max.x, max.y, max.z); }
    Vector3 &getDimensions(Vector3 &out) const { return out.set(dim); }
    float getWidth() const { return dim.x; }
    float getHeight() const { return dim.y; }
    float getDepth() const { return dim.z; }
    Vector3 &getMin(Vector3 &out) const { return out.set(min); }
    Vector3 &getMax(Vector3 &out) const { return out.set(max); }

    BoundingBox &set(const BoundingBox &bounds);
    // The corners may come in any order.
    BoundingBox &set(const Vector3 &minimum, const Vector3 &maximum);
    // Recomputes the centre and the dimensions from the corners.
    void update();
    // The box around the points; none leaves the empty box.
    BoundingBox &set(std::span<const Vector3> points);
    // The empty box (min +infinity, max -infinity), the start for growing around points.
    BoundingBox &inf();
    BoundingBox &ext(const Vector3 &point);
    BoundingBox &clr();
    bool isValid() const;
    BoundingBox &ext(const BoundingBox &aBounds);
    // Includes the sphere's bounding cube.
    BoundingBox &ext(const Vector3 &center, float radius);
    BoundingBox &ext(const BoundingBox &bounds, const Matrix4 &transform);
    // The axis-aligned box around the transformed corners.
    BoundingBox &mul(const Matrix4 &transform);
    // An empty (invalid) box contains every box.
    bool contains(const BoundingBox &b) const;
    bool intersects(const BoundingBox &b) const;
    bool contains(const Vector3 &v) const;
    BoundingBox &ext(float x, float y, float z);

    std::string toString() const;

private:
    // Extends this box by the eight corners of (x0, y0, z0)-(x1, y1, z1), each transformed as a point.
    BoundingBox &extByCorners(float x0, float y0, float z0, float x1, float y1, float z1, const Matrix4 &transform);
    static float lesser(float a, float b) { return a > b ? b : a; }
    static float greater(float a, float b) { return a > b ? a : b; }
};

} // namespace vuz
