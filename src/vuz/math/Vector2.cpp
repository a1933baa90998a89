/*
 * Carries out the arithmetic, length, angle, rotation, comparison and text conversion of a
 * two-component float vector. Changing operations write x and y in place and return the receiver,
 * so a calculation runs as a chain on one object and the order of the calls matters. Length limits
 * compare squared lengths and meet in scaleBySqrtOf, which takes the single square root. The
 * degree forms of setting an angle and rotating convert to radians and end in rotateRad, while
 * equality and hashing both rest on the bit patterns of the components.
 */
#include "vuz/math/Vector2.h"

#include <cmath>

#include "vuz/math/Interpolation.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix3.h"
#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {
// The platform's double-precision arc tangent of float arguments, narrowed back.
float wideAtan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
} // namespace

// The ratio is the wanted squared length over the current one, so callers must keep a zero vector
// out of that division.
Vector2 &Vector2::scaleBySqrtOf(float ratio) {
    return scl(std::sqrt(ratio));
}

float Vector2::len(float x, float y) {
    return std::sqrt(x * x + y * y);
}
float Vector2::len() const {
    return std::sqrt(x * x + y * y);
}

Vector2 &Vector2::set(float ox, float oy) {
    x = ox;
    y = oy;
    return *this;
}

Vector2 &Vector2::add(float ox, float oy) {
    x = x + ox;
    y = y + oy;
    return *this;
}

Vector2 &Vector2::sub(float ox, float oy) {
    x = x - ox;
    y = y - oy;
    return *this;
}

Vector2 &Vector2::scl(float sx, float sy) {
    x = x * sx;
    y = y * sy;
    return *this;
}

Vector2 &Vector2::mulAdd(const Vector2 &v, float scalar) {
    x = x + v.x * scalar;
    y = y + v.y * scalar;
    return *this;
}

Vector2 &Vector2::mulAdd(const Vector2 &v, const Vector2 &mulVec) {
    x = x + v.x * mulVec.x;
    y = y + v.y * mulVec.y;
    return *this;
}

Vector2 &Vector2::mul(const Matrix3 &matrix) {
    const float *m = matrix.val;
    // Both results are computed before set, because newY still needs the old x.
    const float newX = (x * m[Matrix3::M00] + y * m[Matrix3::M01]) + m[Matrix3::M02];
    const float newY = (x * m[Matrix3::M10] + y * m[Matrix3::M11]) + m[Matrix3::M12];
    return set(newX, newY);
}

Vector2 &Vector2::nor() {
    const float l = len();
    if (l != 0) {
        x = x / l;
        y = y / l;
    }
    return *this;
}

float Vector2::dst(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

float Vector2::dst2(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    return dx * dx + dy * dy;
}

Vector2 &Vector2::limit2(float limit2) {
    const float l2 = len2();
    // With a limit of 5, (6,8) has l2 = 100 against 25, so the ratio 0.25 gives a factor of 0.5
    // and the result (3,4).
    if (l2 > limit2) return scaleBySqrtOf(limit2 / l2);
    return *this;
}

Vector2 &Vector2::clamp(float min, float max) {
    const float l2 = len2();
    // A zero vector has no direction to stretch along, so it stays zero even when min is above 0.
    if (l2 == 0) return *this;
    const float max2 = max * max;
    if (l2 > max2) return scaleBySqrtOf(max2 / l2);
    const float min2 = min * min;
    if (l2 < min2) return scaleBySqrtOf(min2 / l2);
    return *this;
}

Vector2 &Vector2::setLength2(float len2) {
    const float old = this->len2();
    if (old == 0 || old == len2) return *this;
    return scaleBySqrtOf(len2 / old);
}

float Vector2::angleDeg() const {
    float a = wideAtan2(y, x) * MathUtils::radiansToDegrees;
    if (a < 0) a = a + 360;
    return a;
}

float Vector2::angleRad() const {
    return wideAtan2(y, x);
}

// The cross product is positive when reference lies counter-clockwise of this vector. From (1,0)
// to (0,1) the result is 90, while angleDeg(reference) swaps the operands, gets -90 and wraps it
// to 270.
float Vector2::angle(const Vector2 &reference) const {
    return wideAtan2(crs(reference), dot(reference)) * MathUtils::radiansToDegrees;
}

float Vector2::angleDeg(const Vector2 &reference) const {
    float a = wideAtan2(reference.crs(*this), reference.dot(*this)) * MathUtils::radiansToDegrees;
    if (a < 0) a = a + 360;
    return a;
}

// Takes the operands in the order of angleDeg(reference) but does not wrap, so the range is -pi to
// pi.
float Vector2::angleRad(const Vector2 &reference) const {
    return wideAtan2(reference.crs(*this), reference.dot(*this));
}

Vector2 &Vector2::setAngleDeg(float degrees) {
    return setAngleRad(degrees * MathUtils::degreesToRadians);
}

// Lays the vector along the x axis at its current length and then turns it, which replaces the old
// angle. A zero vector stays zero.
Vector2 &Vector2::setAngleRad(float radians) {
    set(len(), 0.0f);
    return rotateRad(radians);
}

Vector2 &Vector2::rotateDeg(float degrees) {
    return rotateRad(degrees * MathUtils::degreesToRadians);
}

Vector2 &Vector2::rotateRad(float radians) {
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    const float newX = x * c - y * s;
    const float newY = x * s + y * c;
    x = newX;
    y = newY;
    return *this;
}

// Moves the pivot to the origin, turns, and moves back. The reference must be another object,
// since sub would zero it before add reads it.
Vector2 &Vector2::rotateAroundDeg(const Vector2 &reference, float degrees) {
    return sub(reference).rotateDeg(degrees).add(reference);
}

Vector2 &Vector2::rotateAroundRad(const Vector2 &reference, float radians) {
    return sub(reference).rotateRad(radians).add(reference);
}

// Swapping and negating avoids any rounding. Turning (1,0) with dir 1 gives x = -0, which equals()
// tells apart from the 0 in Vector2::Y.
Vector2 &Vector2::rotate90(int32_t dir) {
    const float ox = x;
    if (dir >= 0) {
        x = -y;
        y = ox;
    } else {
        x = y;
        y = -ox;
    }
    return *this;
}

Vector2 &Vector2::lerp(const Vector2 &target, float alpha) {
    // Weighting both ends makes alpha 1 land exactly on a finite target. Alpha is not clamped, so
    // values outside 0..1 extrapolate.
    const float invAlpha = 1.0f - alpha;
    x = x * invAlpha + target.x * alpha;
    y = y * invAlpha + target.y * alpha;
    return *this;
}

Vector2 &Vector2::interpolate(const Vector2 &target, float alpha, const Interpolation &interpolation) {
    return lerp(target, interpolation.apply(alpha));
}

Vector2 &Vector2::setToRandomDirection() {
    const float theta = MathUtils::random(0.0f, MathUtils::PI2);
    return set(MathUtils::cos(theta), MathUtils::sin(theta));
}

bool Vector2::isUnit() const {
    return isUnit(MathUtils::nanoToSec);
}
// The margin applies to the squared length: a length of 1.01 is off by about 0.0201, not 0.01.
bool Vector2::isUnit(float margin) const {
    return std::fabs(len2() - 1.0f) < margin;
}
// The cross product grows with both lengths, so the tolerance is not an angle. A zero vector is on
// line with every finite vector.
bool Vector2::isOnLine(const Vector2 &other) const {
    return MathUtils::isZero(x * other.y - y * other.x);
}
bool Vector2::isOnLine(const Vector2 &other, float epsilon) const {
    return MathUtils::isZero(x * other.y - y * other.x, epsilon);
}
bool Vector2::isPerpendicular(const Vector2 &other) const {
    return MathUtils::isZero(dot(other));
}
bool Vector2::isPerpendicular(const Vector2 &other, float epsilon) const {
    return MathUtils::isZero(dot(other), epsilon);
}

bool Vector2::epsilonEquals(float ox, float oy, float epsilon) const {
    if (std::fabs(ox - x) > epsilon) return false;
    if (std::fabs(oy - y) > epsilon) return false;
    return true;
}
bool Vector2::epsilonEquals(const Vector2 &other) const {
    return epsilonEquals(other.x, other.y, MathUtils::FLOAT_ROUNDING_ERROR);
}
bool Vector2::epsilonEquals(float ox, float oy) const {
    return epsilonEquals(ox, oy, MathUtils::FLOAT_ROUNDING_ERROR);
}

bool Vector2::equals(const Vector2 &other) const {
    if (this == &other) return true;
    return NumberUtils::floatToIntBits(x) == NumberUtils::floatToIntBits(other.x) &&
           NumberUtils::floatToIntBits(y) == NumberUtils::floatToIntBits(other.y);
}

int32_t Vector2::hashCode() const {
    // This is the first round of the usual 31-based hash with a seed of 1, folded to 31 + bits of
    // x.
    int32_t result = wrapAdd(31, NumberUtils::floatToIntBits(x));
    return wrapAdd(wrapMul(31, result), NumberUtils::floatToIntBits(y));
}

std::string Vector2::toString() const {
    return "(" + toText(x) + "," + toText(y) + ")";
}

Vector2 &Vector2::fromString(std::string_view text) {
    // For "(1,2)" the comma is at 2, so the pieces are one character from 1 and 5 - 2 - 2 = 1
    // character from 3. Text too short to search gives npos, which also keeps front() and back()
    // off an empty view.
    const size_t comma = text.find(',', 1);
    if (comma != std::string_view::npos && text.front() == '(' && text.back() == ')') {
        try {
            // Both numbers are parsed before set, so a failure leaves the vector unchanged.
            const float px = parseFloat(text.substr(1, comma - 1));
            const float py = parseFloat(text.substr(comma + 1, text.size() - 2 - comma));
            return set(px, py);
        } catch (const NumberFormatException &) {
            // Reported below as a malformed vector.
        }
    }
    throw VuzRuntimeException("Malformed Vector2: " + std::string(text));
}

} // namespace vuz
