#pragma once
// An infinite 3D plane in Hessian normal form (normal . p + d = 0) that classifies points as in front of it,
// behind it or on it.

#include <array>
#include <string>
#include <string_view>

#include "vuz/math/Vector3.h"

namespace vuz {

class Plane {
public:
    enum class PlaneSide { OnPlane, Back, Front };

    static std::array<PlaneSide, 3> values() { return {PlaneSide::OnPlane, PlaneSide::Back, PlaneSide::Front}; }
    // Looks a side up by its exact name; any other name raises an argument error.
    static PlaneSide valueOf(std::string_view name);
    static std::string_view nameOf(PlaneSide side);

    Vector3 normal;
    float d = 0;

    Plane() = default;
    // The normal is normalised.
    Plane(const Vector3 &normal, float d);
    // The normal is normalised; d puts the point on the plane.
    Plane(const Vector3 &normal, const Vector3 &point);
    Plane(const Vector3 &point1, const Vector3 &point2, const Vector3 &point3);

    // Seen from the side the normal points to, the points run counter-clockwise.
    Plane &set(const Vector3 &point1, const Vector3 &point2, const Vector3 &point3);
    // The normal is taken as given, without normalising.
    Plane &set(float nx, float ny, float nz, float d);
    float distance(const Vector3 &point) const;
    PlaneSide testPoint(const Vector3 &point) const;
    PlaneSide testPoint(float x, float y, float z) const;
    // True when the front of the plane faces a viewer looking along the direction.
    bool isFrontFacing(const Vector3 &direction) const;
    Vector3 &getNormal() { return normal; }
    const Vector3 &getNormal() const { return normal; }
    float getD() const { return d; }
    // Note the order: the point first, then the (unnormalised) normal.
    Plane &set(const Vector3 &point, const Vector3 &normal);
    Plane &set(float pointX, float pointY, float pointZ, float norX, float norY, float norZ);
    Plane &set(const Plane &plane);

    std::string toString() const;
};

} // namespace vuz
