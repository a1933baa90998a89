/*
 * Carries out the arithmetic, matrix transforms, rotation, interpolation, comparison and text
 * conversion of a three-component float vector. Most changing operations pass their results to set
 * by value, so every component is computed from the old ones before any is overwritten. Rotations
 * about an axis first build a matrix in one shared scratch object and then apply it through mul,
 * which ties them to one thread at a time. Length changes compare squared lengths and scale
 * through scaleBySqrtOf, which leaves the direction as it was. Tolerance tests differ in whether
 * epsilon is held against a plain or a squared quantity, so check that before choosing a value.
 */
#include "vuz/math/Vector3.h"

#include <cmath>

#include "vuz/math/ArrayBounds.h"
#include "vuz/math/Interpolation.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Quaternion.h"
#include "vuz/math/Vector2.h"
#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {
// Scratch matrix of the rotate operations, shared by the whole process.
Matrix4 &tmpMat() {
    // Each rotate call overwrites this matrix and uses it at once, so no reference to it may be
    // kept across calls, and two threads must not rotate vectors at the same time.
    static Matrix4 matrix;
    return matrix;
}
} // namespace

Vector3::Vector3(std::span<const float> values) {
    set(values);
}

Vector3 &Vector3::set(float x, float y, float z) {
    this->x = x;
    this->y = y;
    this->z = z;
    return *this;
}

Vector3::Vector3(const Vector2 &vector, float z) : x(vector.x), y(vector.y), z(z) {}

Vector3 &Vector3::set(const Vector2 &vector, float z) {
    return set(vector.x, vector.y, z);
}

Vector3 &Vector3::set(const Vector3 &vector) {
    return set(vector.x, vector.y, vector.z);
}

Vector3 &Vector3::set(std::span<const float> values) {
    // The size is checked first because indexing a span does no checking of its own.
    ArrayBounds::require(values.size(), 3);
    return set(values[0], values[1], values[2]);
}

Vector3 &Vector3::setZero() {
    return set(0, 0, 0);
}

// Angles are in radians: the polar angle is measured from +z and the azimuthal angle from +x
// towards +y. A polar angle of 0 gives +z, and pi/2 with azimuth 0 gives +x. The result has unit
// length up to the precision of the sine and cosine used.
Vector3 &Vector3::setFromSpherical(float azimuthalAngle, float polarAngle) {
    float cosPolar = MathUtils::cos(polarAngle);
    float sinPolar = MathUtils::sin(polarAngle);
    float cosAzim = MathUtils::cos(azimuthalAngle);
    float sinAzim = MathUtils::sin(azimuthalAngle);
    return set(cosAzim * sinPolar, sinAzim * sinPolar, cosPolar);
}

Vector3 &Vector3::setToRandomDirection() {
    // Two draws are taken in a fixed order, first for the azimuth and then for the polar angle;
    // swapping them would change the directions a given random sequence produces.
    float u = MathUtils::random();
    float v = MathUtils::random();
    float theta = u * MathUtils::PI2;
    // Spreading the cosine of the polar angle evenly over -1..1, rather than the angle itself,
    // covers the sphere evenly instead of crowding the poles. For example v = 0.5 gives acos(0) =
    // pi/2, a point on the equator.
    float phi = static_cast<float>(std::acos(static_cast<double>(v + v - 1.0f)));
    return setFromSpherical(theta, phi);
}

Vector3 &Vector3::add(const Vector3 &vector) {
    return add(vector.x, vector.y, vector.z);
}
Vector3 &Vector3::add(float x, float y, float z) {
    return set(this->x + x, this->y + y, this->z + z);
}
Vector3 &Vector3::add(float value) {
    return set(x + value, y + value, z + value);
}
Vector3 &Vector3::sub(const Vector3 &vector) {
    return sub(vector.x, vector.y, vector.z);
}
Vector3 &Vector3::sub(float x, float y, float z) {
    return set(this->x - x, this->y - y, this->z - z);
}
Vector3 &Vector3::sub(float value) {
    return set(x - value, y - value, z - value);
}
Vector3 &Vector3::scl(float scalar) {
    return set(x * scalar, y * scalar, z * scalar);
}
Vector3 &Vector3::scl(const Vector3 &other) {
    return set(x * other.x, y * other.y, z * other.z);
}
Vector3 &Vector3::scl(float vx, float vy, float vz) {
    return set(x * vx, y * vy, z * vz);
}

// Each component is read and written on its own, so vec may be this same vector.
Vector3 &Vector3::mulAdd(const Vector3 &vec, float scalar) {
    x += vec.x * scalar;
    y += vec.y * scalar;
    z += vec.z * scalar;
    return *this;
}

Vector3 &Vector3::mulAdd(const Vector3 &vec, const Vector3 &mulVec) {
    x += vec.x * mulVec.x;
    y += vec.y * mulVec.y;
    z += vec.z * mulVec.z;
    return *this;
}

float Vector3::len(float x, float y, float z) {
    return std::sqrt(x * x + y * y + z * z);
}
float Vector3::len() const {
    return len(x, y, z);
}
float Vector3::len2(float x, float y, float z) {
    return x * x + y * y + z * z;
}
float Vector3::len2() const {
    return len2(x, y, z);
}

// Compares by value: 0 matches -0 and NaN matches nothing, unlike equals, which goes by bit
// patterns.
bool Vector3::idt(const Vector3 &vector) const {
    return x == vector.x && y == vector.y && z == vector.z;
}

float Vector3::dst(float x1, float y1, float z1, float x2, float y2, float z2) {
    return std::sqrt(dst2(x1, y1, z1, x2, y2, z2));
}
float Vector3::dst(const Vector3 &vector) const {
    return dst(x, y, z, vector.x, vector.y, vector.z);
}
float Vector3::dst(float x, float y, float z) const {
    return dst(this->x, this->y, this->z, x, y, z);
}

float Vector3::dst2(float x1, float y1, float z1, float x2, float y2, float z2) {
    float a = x2 - x1;
    float b = y2 - y1;
    float c = z2 - z1;
    return a * a + b * b + c * c;
}
float Vector3::dst2(const Vector3 &point) const {
    return dst2(x, y, z, point.x, point.y, point.z);
}
float Vector3::dst2(float x, float y, float z) const {
    return dst2(this->x, this->y, this->z, x, y, z);
}

float Vector3::dot(float x1, float y1, float z1, float x2, float y2, float z2) {
    return x1 * x2 + y1 * y2 + z1 * z2;
}
float Vector3::dot(const Vector3 &vector) const {
    return dot(vector.x, vector.y, vector.z);
}
float Vector3::dot(float x, float y, float z) const {
    return this->x * x + this->y * y + this->z * z;
}

Vector3 &Vector3::nor() {
    float l2 = len2();
    // Zero stays zero and an exact unit vector keeps its bits.
    if (l2 == 0.0f || l2 == 1.0f) return *this;
    // One reciprocal serves all three components: (0,3,4) has l2 = 25, so the factor 0.2 gives
    // (0,0.6,0.8).
    return scl(1.0f / std::sqrt(l2));
}

Vector3 &Vector3::crs(const Vector3 &vector) {
    return crs(vector.x, vector.y, vector.z);
}

// Computes this x argument, so the operand order sets the sign: (1,0,0) crossed with (0,1,0) gives
// (0,0,1), and the reverse gives (0,0,-1). Parallel vectors give zero.
Vector3 &Vector3::crs(float x, float y, float z) {
    return set(this->y * z - this->z * y, this->z * x - this->x * z, this->x * y - this->y * x);
}

// The twelve values are four columns of three: indices 0 to 8 hold the linear part and 9 to 11 the
// translation.
Vector3 &Vector3::mul4x3(std::span<const float> m) {
    ArrayBounds::require(m.size(), 12);
    return set(x * m[0] + y * m[3] + z * m[6] + m[9], x * m[1] + y * m[4] + z * m[7] + m[10],
               x * m[2] + y * m[5] + z * m[8] + m[11]);
}

// Treats the vector as a point with w = 1, so the translation column is added. The bottom row is
// ignored and nothing is divided by w; prj does that.
Vector3 &Vector3::mul(const Matrix4 &matrix) {
    const float *m = matrix.val;
    return set(x * m[Matrix4::M00] + y * m[Matrix4::M01] + z * m[Matrix4::M02] + m[Matrix4::M03],
               x * m[Matrix4::M10] + y * m[Matrix4::M11] + z * m[Matrix4::M12] + m[Matrix4::M13],
               x * m[Matrix4::M20] + y * m[Matrix4::M21] + z * m[Matrix4::M22] + m[Matrix4::M23]);
}

// Multiplies by the transpose, so the bottom row M30 to M32 takes the place of the translation and
// the real translation column plays no part. When that row is zero the result is the same as
// unrotate.
Vector3 &Vector3::traMul(const Matrix4 &matrix) {
    const float *m = matrix.val;
    return set(x * m[Matrix4::M00] + y * m[Matrix4::M10] + z * m[Matrix4::M20] + m[Matrix4::M30],
               x * m[Matrix4::M01] + y * m[Matrix4::M11] + z * m[Matrix4::M21] + m[Matrix4::M31],
               x * m[Matrix4::M02] + y * m[Matrix4::M12] + z * m[Matrix4::M22] + m[Matrix4::M32]);
}

// Uses the matrix as a plain linear map on x, y and z. Vector2::mul instead takes the third column
// of the same matrix type as a translation.
Vector3 &Vector3::mul(const Matrix3 &matrix) {
    const float *m = matrix.val;
    return set(x * m[Matrix3::M00] + y * m[Matrix3::M01] + z * m[Matrix3::M02],
               x * m[Matrix3::M10] + y * m[Matrix3::M11] + z * m[Matrix3::M12],
               x * m[Matrix3::M20] + y * m[Matrix3::M21] + z * m[Matrix3::M22]);
}

// Applies the transpose, which undoes mul(const Matrix3 &) when the matrix is a pure rotation.
Vector3 &Vector3::traMul(const Matrix3 &matrix) {
    const float *m = matrix.val;
    return set(x * m[Matrix3::M00] + y * m[Matrix3::M10] + z * m[Matrix3::M20],
               x * m[Matrix3::M01] + y * m[Matrix3::M11] + z * m[Matrix3::M21],
               x * m[Matrix3::M02] + y * m[Matrix3::M12] + z * m[Matrix3::M22]);
}

Vector3 &Vector3::mul(const Quaternion &quat) {
    quat.transform(*this);
    return *this;
}

Vector3 &Vector3::prj(const Matrix4 &matrix) {
    const float *m = matrix.val;
    // The bottom row gives w, and all three results are divided by it: w = 2 halves them. With a
    // bottom row of 0,0,0,1 this matches mul. A w of 0 yields infinities or NaN, so points on that
    // plane have to be excluded beforehand.
    float invW = 1.0f / (x * m[Matrix4::M30] + y * m[Matrix4::M31] + z * m[Matrix4::M32] + m[Matrix4::M33]);
    return set((x * m[Matrix4::M00] + y * m[Matrix4::M01] + z * m[Matrix4::M02] + m[Matrix4::M03]) * invW,
               (x * m[Matrix4::M10] + y * m[Matrix4::M11] + z * m[Matrix4::M12] + m[Matrix4::M13]) * invW,
               (x * m[Matrix4::M20] + y * m[Matrix4::M21] + z * m[Matrix4::M22] + m[Matrix4::M23]) * invW);
}

// Leaves out the translation column, which suits directions and normals rather than positions. Any
// scale in the matrix still applies.
Vector3 &Vector3::rot(const Matrix4 &matrix) {
    const float *m = matrix.val;
    return set(x * m[Matrix4::M00] + y * m[Matrix4::M01] + z * m[Matrix4::M02],
               x * m[Matrix4::M10] + y * m[Matrix4::M11] + z * m[Matrix4::M12],
               x * m[Matrix4::M20] + y * m[Matrix4::M21] + z * m[Matrix4::M22]);
}

// The transpose is the inverse of the upper 3x3 part when that part is a pure rotation. With scale
// in the matrix, this does not reverse rot.
Vector3 &Vector3::unrotate(const Matrix4 &matrix) {
    const float *m = matrix.val;
    return set(x * m[Matrix4::M00] + y * m[Matrix4::M10] + z * m[Matrix4::M20],
               x * m[Matrix4::M01] + y * m[Matrix4::M11] + z * m[Matrix4::M21],
               x * m[Matrix4::M02] + y * m[Matrix4::M12] + z * m[Matrix4::M22]);
}

Vector3 &Vector3::untransform(const Matrix4 &matrix) {
    const float *m = matrix.val;
    // mul rotates first and translates last, so the translation has to come off before the
    // rotation is undone. As in unrotate, this reverses mul when the upper 3x3 part has no scale
    // or shear.
    x -= m[Matrix4::M03];
    y -= m[Matrix4::M13];
    z -= m[Matrix4::M23];
    return unrotate(matrix);
}

// The rotation goes through the Matrix4 form of mul, as do the other three variants; they differ
// in how the axis is passed and in the angle unit.
Vector3 &Vector3::rotate(float degrees, float axisX, float axisY, float axisZ) {
    return mul(tmpMat().setToRotation(axisX, axisY, axisZ, degrees));
}

Vector3 &Vector3::rotateRad(float radians, float axisX, float axisY, float axisZ) {
    return mul(tmpMat().setToRotationRad(axisX, axisY, axisZ, radians));
}

Vector3 &Vector3::rotate(const Vector3 &axis, float degrees) {
    return mul(tmpMat().setToRotation(axis, degrees));
}

Vector3 &Vector3::rotateRad(const Vector3 &axis, float radians) {
    return mul(tmpMat().setToRotationRad(axis, radians));
}

bool Vector3::isUnit() const {
    // Neighbouring floats around 1 are farther apart than this margin, so the test passes when the
    // computed squared length is exactly 1. Pass a larger margin for vectors that have been
    // through rounding.
    return isUnit(0.000000001f);
}
bool Vector3::isUnit(float margin) const {
    return std::fabs(len2() - 1.0f) < margin;
}
bool Vector3::isZero() const {
    return x == 0 && y == 0 && z == 0;
}
// The margin is a squared length: 0.01 accepts lengths below 0.1. The comparison is strict, so a
// margin of 0 rejects even a zero vector.
bool Vector3::isZero(float margin) const {
    return len2() < margin;
}

// Takes the squared length of the cross product, so epsilon is held against a squared value that
// also grows with the lengths of both vectors. The comparison is inclusive, and an epsilon of 0
// still accepts an exact match. Either direction along the line counts.
bool Vector3::isOnLine(const Vector3 &other, float epsilon) const {
    return len2(y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x) <= epsilon;
}
bool Vector3::isOnLine(const Vector3 &other) const {
    return isOnLine(other, MathUtils::FLOAT_ROUNDING_ERROR);
}
// The sign of the dot product picks the direction. A zero vector passes isOnLine, but its dot
// product is 0, so it is neither collinear nor collinear opposite.
bool Vector3::isCollinear(const Vector3 &other, float epsilon) const {
    return isOnLine(other, epsilon) && hasSameDirection(other);
}
bool Vector3::isCollinear(const Vector3 &other) const {
    return isOnLine(other) && hasSameDirection(other);
}
bool Vector3::isCollinearOpposite(const Vector3 &other, float epsilon) const {
    return isOnLine(other, epsilon) && hasOppositeDirection(other);
}
bool Vector3::isCollinearOpposite(const Vector3 &other) const {
    return isOnLine(other) && hasOppositeDirection(other);
}
// The dot product scales with both lengths, so the same angle can pass for short vectors and fail
// for long ones.
bool Vector3::isPerpendicular(const Vector3 &vector) const {
    return MathUtils::isZero(dot(vector));
}
bool Vector3::isPerpendicular(const Vector3 &vector, float epsilon) const {
    return MathUtils::isZero(dot(vector), epsilon);
}
bool Vector3::hasSameDirection(const Vector3 &vector) const {
    return dot(vector) > 0;
}
bool Vector3::hasOppositeDirection(const Vector3 &vector) const {
    return dot(vector) < 0;
}

// Steps from the current value by a share of the difference, so alpha 0 changes nothing for finite
// input, while alpha 1 can miss the target by rounding. Alpha is not clamped.
Vector3 &Vector3::lerp(const Vector3 &target, float alpha) {
    x += alpha * (target.x - x);
    y += alpha * (target.y - y);
    z += alpha * (target.z - z);
    return *this;
}

Vector3 &Vector3::interpolate(const Vector3 &target, float alpha, const Interpolation &interpolator) {
    // The curve is applied to alpha alone; the path between the two vectors stays a straight line.
    return lerp(target, interpolator.apply(0.0f, 1.0f, alpha));
}

Vector3 &Vector3::slerp(const Vector3 &target, float alpha) {
    // Both vectors must have unit length, because the dot product is used directly as the cosine
    // of the angle between them.
    float dot = this->dot(target);
    // Nearly parallel directions: the spherical formula would divide by almost nothing.
    if (static_cast<double>(dot) > 0.9995 || static_cast<double>(dot) < -0.9995) return lerp(target, alpha);
    // Theta is the part of the full angle to travel, measured from this vector.
    float theta = static_cast<float>(std::acos(static_cast<double>(dot))) * alpha;
    float st = static_cast<float>(std::sin(static_cast<double>(theta)));
    // Removing the share of target that lies along this vector leaves the part perpendicular to
    // it, which spans the plane of the turn.
    float tx = target.x - x * dot;
    float ty = target.y - y * dot;
    float tz = target.z - z * dot;
    float l2 = tx * tx + ty * ty + tz * tz;
    // Brings the perpendicular part to unit length and weights it by the sine. For unit inputs l2
    // is 1 - dot * dot, at least about 0.001 here, so the fallback factor of 1 matters for inputs
    // of other lengths.
    float dl = st * ((l2 < 0.0001f) ? 1.0f : 1.0f / std::sqrt(l2));
    // Adds the cosine share of this vector to the sine share of the perpendicular. Halfway from
    // (1,0,0) to (0,1,0), theta is pi/4 and the result is about (0.707,0.707,0). The final nor
    // removes rounding drift; the lerp branch above does not normalise.
    return scl(static_cast<float>(std::cos(static_cast<double>(theta)))).add(tx * dl, ty * dl, tz * dl).nor();
}

Vector3 &Vector3::fromString(std::string_view text) {
    // For "(1,2,3)" the commas are at 2 and 4, and each number is the text between two separators.
    // The closing bracket must be last, so s1 is at most size - 2 and the last length cannot wrap
    // below zero.
    size_t s0 = text.size() > 1 ? text.find(',', 1) : std::string_view::npos;
    size_t s1 = s0 != std::string_view::npos ? text.find(',', s0 + 1) : std::string_view::npos;
    if (s0 != std::string_view::npos && s1 != std::string_view::npos && text.front() == '(' && text.back() == ')') {
        try {
            float px = parseFloat(text.substr(1, s0 - 1));
            float py = parseFloat(text.substr(s0 + 1, s1 - s0 - 1));
            float pz = parseFloat(text.substr(s1 + 1, text.size() - 1 - (s1 + 1)));
            // Reached once all three numbers have parsed, so bad text leaves the vector as it was.
            return set(px, py, pz);
        } catch (const NumberFormatException &) {
            // Reported below as a malformed vector.
        }
    }
    throw VuzRuntimeException("Malformed Vector3: " + std::string(text));
}

Vector3 &Vector3::scaleBySqrtOf(float ratio) {
    return scl(std::sqrt(ratio));
}

Vector3 &Vector3::limit(float limit) {
    // Squaring drops the sign, so a limit of -5 acts like 5.
    return limit2(limit * limit);
}

Vector3 &Vector3::limit2(float limit2) {
    float l2 = len2();
    // With a limit2 of 0 or more, a zero vector never gets here, which keeps the division away
    // from 0 / 0.
    if (l2 > limit2) scaleBySqrtOf(limit2 / l2);
    return *this;
}

Vector3 &Vector3::setLength(float len) {
    return setLength2(len * len);
}

Vector3 &Vector3::setLength2(float len2) {
    float oldLen2 = this->len2();
    // A zero vector has no direction to scale and is returned as it is; an equal length skips the
    // scaling and its rounding.
    return (oldLen2 == 0 || oldLen2 == len2) ? *this : scaleBySqrtOf(len2 / oldLen2);
}

Vector3 &Vector3::clamp(float min, float max) {
    float l2 = len2();
    if (l2 == 0.0f) return *this;
    float max2 = max * max;
    // The upper bound is tested first, so if min is larger than max, a vector longer than max ends
    // at max. For the lower bound, (0,3,4) with min 10 has a ratio of 100 / 25 = 4, a factor of 2
    // and the result (0,6,8).
    if (l2 > max2) return scaleBySqrtOf(max2 / l2);
    float min2 = min * min;
    if (l2 < min2) return scaleBySqrtOf(min2 / l2);
    return *this;
}

bool Vector3::epsilonEquals(const Vector3 &other, float epsilon) const {
    return epsilonEquals(other.x, other.y, other.z, epsilon);
}

bool Vector3::epsilonEquals(float x, float y, float z, float epsilon) const {
    // A difference equal to epsilon passes. NaN fails every > test, so a NaN difference is
    // accepted as equal, including that of two like infinities.
    if (std::fabs(x - this->x) > epsilon) return false;
    if (std::fabs(y - this->y) > epsilon) return false;
    if (std::fabs(z - this->z) > epsilon) return false;
    return true;
}

bool Vector3::epsilonEquals(const Vector3 &other) const {
    return epsilonEquals(other, MathUtils::FLOAT_ROUNDING_ERROR);
}

bool Vector3::epsilonEquals(float x, float y, float z) const {
    return epsilonEquals(x, y, z, MathUtils::FLOAT_ROUNDING_ERROR);
}

bool Vector3::equals(const Vector3 &other) const {
    if (this == &other) return true;
    // Compares the same bit values that hashCode mixes, so equal vectors have equal hashes; change
    // the two together.
    return NumberUtils::floatToIntBits(x) == NumberUtils::floatToIntBits(other.x) &&
           NumberUtils::floatToIntBits(y) == NumberUtils::floatToIntBits(other.y) &&
           NumberUtils::floatToIntBits(z) == NumberUtils::floatToIntBits(other.z);
}

int32_t Vector3::hashCode() const {
    // Starting from 1 and multiplying by 31 before each component makes the order count, so
    // swapped components usually hash differently. The wrapping helpers stand in for plain signed
    // arithmetic, whose overflow is undefined.
    int32_t result = 1;
    result = wrapAdd(wrapMul(31, result), NumberUtils::floatToIntBits(x));
    result = wrapAdd(wrapMul(31, result), NumberUtils::floatToIntBits(y));
    result = wrapAdd(wrapMul(31, result), NumberUtils::floatToIntBits(z));
    return result;
}

std::string Vector3::toString() const {
    // Writes the brackets and commas that fromString looks for, with no spaces between them.
    return "(" + toText(x) + "," + toText(y) + "," + toText(z) + ")";
}

} // namespace vuz
