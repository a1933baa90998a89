/*
 * Builds, moves, evaluates and compares rays. The set overloads, which the two-vector constructor
 * uses too, normalise the direction, and mul does so again after a transform, so that getEndPoint
 * can treat its argument as a true distance.
 */
#include "vuz/math/collision/Ray.h"

#include "vuz/math/Matrix4.h"
#include "vuz/utils/Numbers.h"

namespace vuz {

namespace {
// Scratch point of mul, shared by the whole process.
Vector3 &tmp() {
    static Vector3 v;
    return v;
}
} // namespace

Ray::Ray(const Vector3 &origin, const Vector3 &direction) {
    set(origin, direction);
}

Vector3 &Ray::getEndPoint(Vector3 &out, float distance) const {
    // The origin is read last, so out must not be this ray's own origin.
    return out.set(direction).scl(distance).add(origin);
}

Ray &Ray::mul(const Matrix4 &matrix) {
    Vector3 &t = tmp();
    t.set(origin).add(direction);
    // The far point is taken from the old origin, so this has to come before the origin itself is
    // transformed.
    t.mul(matrix);
    origin.mul(matrix);
    direction.set(t.sub(origin)).nor();
    return *this;
}

Ray &Ray::set(const Vector3 &origin, const Vector3 &direction) {
    // Copied first, in case the direction passed in is this ray's own origin, which the next line
    // overwrites.
    Vector3 d = direction;
    this->origin.set(origin);
    this->direction.set(d).nor();
    return *this;
}

Ray &Ray::set(float x, float y, float z, float dx, float dy, float dz) {
    origin.set(x, y, z);
    direction.set(dx, dy, dz).nor();
    return *this;
}

Ray &Ray::set(const Ray &ray) {
    return set(ray.origin, ray.direction);
}

bool Ray::equals(const Ray &other) const {
    if (this == &other) return true;
    return direction.equals(other.direction) && origin.equals(other.origin);
}

int32_t Ray::hashCode() const {
    int32_t result = 1;
    result = wrapAdd(wrapMul(73, result), direction.hashCode());
    result = wrapAdd(wrapMul(73, result), origin.hashCode());
    return result;
}

std::string Ray::toString() const {
    return "ray [" + origin.toString() + ":" + direction.toString() + "]";
}

} // namespace vuz
