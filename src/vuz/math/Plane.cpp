/*
 * Represents a plane as a normal and an offset d, where points on it satisfy normal · p + d = 0.
 * The constructors and the three-point setter normalise the normal, while the other setters store
 * it as given. Distances are therefore in world units only while the normal has unit length.
 */
#include "vuz/math/Plane.h"

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

Plane::PlaneSide Plane::valueOf(std::string_view name) {
    for (PlaneSide side : values()) {
        if (nameOf(side) == name) return side;
    }
    throw ArgumentException("No enum constant vuz::Plane::PlaneSide." + std::string(name));
}

std::string_view Plane::nameOf(PlaneSide side) {
    switch (side) {
    case PlaneSide::OnPlane:
        return "OnPlane";
    case PlaneSide::Back:
        return "Back";
    case PlaneSide::Front:
        return "Front";
    }
    return "";
}

// d is not rescaled along with the normal, so it must already fit the unit-length normal.
Plane::Plane(const Vector3 &normal, float d) : normal(normal), d(d) {
    this->normal.nor();
}

Plane::Plane(const Vector3 &normal, const Vector3 &point) : normal(normal) {
    this->normal.nor();
    d = -this->normal.dot(point);
}

Plane::Plane(const Vector3 &point1, const Vector3 &point2, const Vector3 &point3) {
    set(point1, point2, point3);
}

Plane &Plane::set(const Vector3 &point1, const Vector3 &point2, const Vector3 &point3) {
    Vector3 edge = Vector3(point2).sub(point3);
    // Counter-clockwise points face the viewer: (0,0,0), (1,0,0), (0,1,0) give (-1,0,0) × (1,-1,0)
    // = (0,0,1). Collinear points give a zero cross product, hence no usable normal.
    normal.set(point1).sub(point2).crs(edge).nor();
    d = -point1.dot(normal);
    return *this;
}

Plane &Plane::set(float nx, float ny, float nz, float d) {
    normal.set(nx, ny, nz);
    this->d = d;
    return *this;
}

float Plane::distance(const Vector3 &point) const {
    return normal.dot(point) + d;
}

Plane::PlaneSide Plane::testPoint(const Vector3 &point) const {
    float dist = normal.dot(point) + d;
    // Exact comparison without tolerance, so rounding can put a point meant to lie on the plane to
    // either side.
    if (dist == 0) return PlaneSide::OnPlane;
    if (dist < 0) return PlaneSide::Back;
    return PlaneSide::Front;
}

Plane::PlaneSide Plane::testPoint(float x, float y, float z) const {
    float dist = normal.dot(x, y, z) + d;
    if (dist == 0) return PlaneSide::OnPlane;
    if (dist < 0) return PlaneSide::Back;
    return PlaneSide::Front;
}

bool Plane::isFrontFacing(const Vector3 &direction) const {
    // A direction parallel to the plane gives 0 and counts as front facing.
    return normal.dot(direction) <= 0;
}

Plane &Plane::set(const Vector3 &point, const Vector3 &normal) {
    // Computed before the normal is overwritten, so point may refer to this plane's own normal.
    float dist = -point.dot(normal);
    this->normal.set(normal);
    d = dist;
    return *this;
}

Plane &Plane::set(float pointX, float pointY, float pointZ, float norX, float norY, float norZ) {
    normal.set(norX, norY, norZ);
    d = -(pointX * norX + pointY * norY + pointZ * norZ);
    return *this;
}

Plane &Plane::set(const Plane &plane) {
    normal.set(plane.normal);
    d = plane.d;
    return *this;
}

std::string Plane::toString() const {
    return normal.toString() + ", " + toText(d);
}

} // namespace vuz
