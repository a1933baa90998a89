/*
 * Answers containment and overlap by comparing squared distances with squared radii, so those
 * tests take no square root. Centre and radius are read afresh on each call with nothing cached,
 * and the vector forms of the setters and of the point test forward to the float ones.
 */
#include "vuz/math/Circle.h"

#include "vuz/math/MathUtils.h"
#include "vuz/math/Vector2.h"
#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Text.h"

namespace vuz {

Circle::Circle(const Vector2 &position, float radius) : x(position.x), y(position.y), radius(radius) {}

Circle::Circle(const Vector2 &center, const Vector2 &edge)
    : x(center.x), y(center.y), radius(Vector2::len(center.x - edge.x, center.y - edge.y)) {}

void Circle::set(float px, float py, float r) {
    x = px;
    y = py;
    radius = r;
}

void Circle::set(const Vector2 &position, float r) {
    set(position.x, position.y, r);
}

void Circle::set(const Vector2 &center, const Vector2 &edge) {
    set(center.x, center.y, Vector2::len(center.x - edge.x, center.y - edge.y));
}

void Circle::setPosition(const Vector2 &position) {
    setPosition(position.x, position.y);
}

void Circle::setPosition(float px, float py) {
    x = px;
    y = py;
}

bool Circle::contains(float px, float py) const {
    const float dx = x - px, dy = y - py;
    return dx * dx + dy * dy <= radius * radius;
}

bool Circle::contains(const Vector2 &point) const {
    return contains(point.x, point.y);
}

// A larger c is rejected first, because squaring a negative d would lose its sign. Radii 5 and 2
// with centres 3 apart compare 9 with 9, so c may touch the edge from inside.
bool Circle::contains(const Circle &c) const {
    const float d = radius - c.radius;
    if (d < 0) return false;
    const float dx = x - c.x, dy = y - c.y;
    const float dst = dx * dx + dy * dy;
    if (d * d < dst) return false;
    const float sum = radius + c.radius;
    return dst < sum * sum;
}

bool Circle::overlaps(const Circle &c) const {
    const float dx = x - c.x, dy = y - c.y;
    const float sum = radius + c.radius;
    return dx * dx + dy * dy < sum * sum;
}

float Circle::circumference() const {
    return radius * MathUtils::PI2;
}
float Circle::area() const {
    return (radius * radius) * MathUtils::PI;
}

// The identity shortcut makes a circle holding NaN equal to itself, though not to a copy.
bool Circle::equals(const Circle &other) const {
    return this == &other || (x == other.x && y == other.y && radius == other.radius);
}

// Must use the same three fields as equals. A default circle goes 1, 41, 1681, 68921.
int32_t Circle::hashCode() const {
    int32_t result = 1;
    // Zero is hashed as +0: equals counts -0 and +0 as the same, so their hashes must agree too.
    for (float value : {radius, x, y})
        result = wrapAdd(wrapMul(41, result), NumberUtils::floatToRawIntBits(value == 0 ? 0.0f : value));
    return result;
}

std::string Circle::toString() const {
    return toText(x) + "," + toText(y) + "," + toText(radius);
}

} // namespace vuz
