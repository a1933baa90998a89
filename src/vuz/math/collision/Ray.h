#pragma once
// A half-line with an origin and a unit direction, used for picking; it can be moved by a 4x4 matrix and
// evaluated at a distance.

#include <cstdint>
#include <string>

#include "vuz/math/Vector3.h"

namespace vuz {

class Matrix4;

class Ray {
public:
    Vector3 origin;
    Vector3 direction;

    Ray() = default;
    // The direction is normalised (a zero direction stays zero).
    Ray(const Vector3 &origin, const Vector3 &direction);

    Ray cpy() const { return Ray(origin, direction); }
    // out = direction * distance + origin.
    Vector3 &getEndPoint(Vector3 &out, float distance) const;
    // Transforms the origin and the point one unit along, then re-normalises the direction.
    Ray &mul(const Matrix4 &matrix);
    Ray &set(const Vector3 &origin, const Vector3 &direction);
    Ray &set(float x, float y, float z, float dx, float dy, float dz);
    Ray &set(const Ray &ray);

    // Bit-pattern equality of direction and origin.
    bool equals(const Ray &other) const;
    int32_t hashCode() const;
    std::string toString() const;
};

} // namespace vuz
