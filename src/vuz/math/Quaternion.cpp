/*
 * Does rotation arithmetic on four floats that are changed in place, returning the receiver where
 * possible so that calls chain. Degree forms convert and hand over to the radian forms, axis and
 * vector-pair input meets in setFromAxisRad, and both matrix types meet in the ten-argument
 * setFromAxes. Products follow the Hamilton rule, so in a * b the rotation b acts on a vector
 * first. toMatrix and the angle getters expect unit length, which mul, add and the two-ended slerp
 * do not restore; call nor when it has drifted. transform and the averaging slerps must not run on
 * two threads at once, because they borrow the same scratch objects.
 */
#include "vuz/math/Quaternion.h"

#include <cmath>

#include "vuz/math/ArrayBounds.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {
// Scratch quaternions of transform and the averaging slerp forms, shared by the whole process.
Quaternion &tmp1() {
    // Keeps whatever the last user left in it, so each use has to set all four components before
    // reading.
    static Quaternion q(0, 0, 0, 0);
    return q;
}
// A second object is needed because transform holds the conjugate here while tmp1 holds the
// vector.
Quaternion &tmp2() {
    static Quaternion q(0, 0, 0, 0);
    return q;
}
} // namespace

Quaternion::Quaternion(const Vector3 &axis, float angle) {
    set(axis, angle);
}

Quaternion &Quaternion::set(float x, float y, float z, float w) {
    this->x = x;
    this->y = y;
    this->z = z;
    this->w = w;
    return *this;
}

Quaternion &Quaternion::set(const Quaternion &quaternion) {
    return set(quaternion.x, quaternion.y, quaternion.z, quaternion.w);
}

Quaternion &Quaternion::set(const Vector3 &axis, float angle) {
    return setFromAxis(axis.x, axis.y, axis.z, angle);
}

float Quaternion::len(float x, float y, float z, float w) {
    return std::sqrt(x * x + y * y + z * z + w * w);
}
float Quaternion::len() const {
    return len(x, y, z, w);
}
float Quaternion::len2(float x, float y, float z, float w) {
    return x * x + y * y + z * z + w * w;
}
float Quaternion::len2() const {
    return len2(x, y, z, w);
}

Quaternion &Quaternion::setEulerAngles(float yaw, float pitch, float roll) {
    return setEulerAnglesRad(yaw * MathUtils::degreesToRadians, pitch * MathUtils::degreesToRadians,
                             roll * MathUtils::degreesToRadians);
}

// Builds yaw about y times pitch about x times roll about z, so roll acts on a vector first and
// yaw last. Angles are halved because a quaternion stores the sine and cosine of half the turn.
// With yaw at 90 degrees and the others 0, shy and chy are about 0.7071, giving y = w = 0.7071 and
// x = z = 0.
Quaternion &Quaternion::setEulerAnglesRad(float yaw, float pitch, float roll) {
    float hr = roll * 0.5f;
    float shr = static_cast<float>(std::sin(static_cast<double>(hr)));
    float chr = static_cast<float>(std::cos(static_cast<double>(hr)));
    float hp = pitch * 0.5f;
    float shp = static_cast<float>(std::sin(static_cast<double>(hp)));
    float chp = static_cast<float>(std::cos(static_cast<double>(hp)));
    float hy = yaw * 0.5f;
    float shy = static_cast<float>(std::sin(static_cast<double>(hy)));
    float chy = static_cast<float>(std::cos(static_cast<double>(hy)));
    float chy_shp = chy * shp;
    float shy_chp = shy * chp;
    float chy_chp = chy * chp;
    float shy_shp = shy * shp;
    x = chy_shp * chr + shy_chp * shr;
    y = shy_chp * chr - chy_shp * shr;
    z = chy_chp * shr - shy_shp * chr;
    w = chy_chp * chr + shy_shp * shr;
    return *this;
}

int Quaternion::getGimbalPole() const {
    float t = x * y + z * w;
    return t > 0.499f ? 1 : (t < -0.499f ? -1 : 0);
}

float Quaternion::getRollRad() const {
    int pole = getGimbalPole();
    if (pole == 0) return MathUtils::atan2(2.0f * (w * z + y * x), 1.0f - 2.0f * (x * x + z * z));
    return static_cast<float>(pole + pole) * MathUtils::atan2(y, w);
}

float Quaternion::getRoll() const {
    return getRollRad() * MathUtils::radiansToDegrees;
}

float Quaternion::getPitchRad() const {
    int pole = getGimbalPole();
    if (pole == 0) {
        // Rounding can push the sine slightly past 1, where asin returns NaN; the clamp prevents
        // that.
        return static_cast<float>(
            std::asin(static_cast<double>(MathUtils::clamp(2.0f * (w * x - z * y), -1.0f, 1.0f))));
    }
    return static_cast<float>(pole) * MathUtils::PI * 0.5f;
}

float Quaternion::getPitch() const {
    return getPitchRad() * MathUtils::radiansToDegrees;
}

float Quaternion::getYawRad() const {
    if (getGimbalPole() != 0) return 0;
    // For a pure yaw of 90 degrees y and w are 0.7071, so the arguments are 1 and 0 and the result
    // is a quarter turn.
    return MathUtils::atan2(2.0f * (y * w + x * z), 1.0f - 2.0f * (y * y + x * x));
}

float Quaternion::getYaw() const {
    return getYawRad() * MathUtils::radiansToDegrees;
}

// A zero quaternion stays zero instead of being divided by zero, and one whose squared length is
// already within the isEqual tolerance of 1 is left alone. The result is therefore close to unit
// length, not exact.
Quaternion &Quaternion::nor() {
    float l2 = len2();
    if (l2 != 0 && !MathUtils::isEqual(l2, 1.0f)) {
        float l = std::sqrt(l2);
        w /= l;
        x /= l;
        y /= l;
        z /= l;
    }
    return *this;
}

Quaternion &Quaternion::conjugate() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
}

// Computes q * v * conjugate(q) with the vector as a quaternion whose w is 0. Starting from the
// conjugate in t2, the first mulLeft puts the vector on its left and the second puts this rotation
// on the left of both. A quarter turn about z (0, 0, 0.7071, 0.7071) takes (1, 0, 0) through
// (0.7071, 0.7071, 0, 0) to (0, 1, 0).
Vector3 &Quaternion::transform(Vector3 &v) const {
    Quaternion &t2 = tmp2();
    t2.set(*this).conjugate();
    t2.mulLeft(tmp1().set(v.x, v.y, v.z, 0)).mulLeft(*this);
    return v.set(t2.x, t2.y, t2.z);
}

Quaternion &Quaternion::mul(const Quaternion &other) {
    return mul(other.x, other.y, other.z, other.w);
}

// Sets this to this * q. Each result needs all four old components, so nothing is stored until the
// last one is ready.
Quaternion &Quaternion::mul(float qx, float qy, float qz, float qw) {
    float newX = w * qx + x * qw + y * qz - z * qy;
    float newY = w * qy + y * qw + z * qx - x * qz;
    float newZ = w * qz + z * qw + x * qy - y * qx;
    float newW = w * qw - x * qx - y * qy - z * qz;
    return set(newX, newY, newZ, newW);
}

Quaternion &Quaternion::mulLeft(const Quaternion &other) {
    return mulLeft(other.x, other.y, other.z, other.w);
}

// Sets this to q * this, the opposite order from mul: q is applied to a vector after the present
// rotation.
Quaternion &Quaternion::mulLeft(float qx, float qy, float qz, float qw) {
    float newX = qw * x + qx * w + qy * z - qz * y;
    float newY = qw * y + qy * w + qz * x - qx * z;
    float newZ = qw * z + qz * w + qx * y - qy * x;
    float newW = qw * w - qx * x - qy * y - qz * z;
    return set(newX, newY, newZ, newW);
}

Quaternion &Quaternion::add(const Quaternion &quaternion) {
    return add(quaternion.x, quaternion.y, quaternion.z, quaternion.w);
}

Quaternion &Quaternion::add(float qx, float qy, float qz, float qw) {
    return set(x + qx, y + qy, z + qz, w + qw);
}

// The size check comes before any write, so a short array is left untouched. The formulas hold for
// unit length only, and the translation column is zero. For a quarter turn about z, yy + zz is
// 0.5, so M00 is 0 and M10 is 1: the x axis lands on y.
void Quaternion::toMatrix(std::span<float> matrix) const {
    ArrayBounds::require(matrix.size(), 16);
    float xx = x * x, xy = x * y, xz = x * z, xw = x * w;
    float yy = y * y, yz = y * z, yw = y * w;
    float zz = z * z, zw = z * w;
    matrix[Matrix4::M00] = 1 - 2 * (yy + zz);
    matrix[Matrix4::M01] = 2 * (xy - zw);
    matrix[Matrix4::M02] = 2 * (xz + yw);
    matrix[Matrix4::M03] = 0;
    matrix[Matrix4::M10] = 2 * (xy + zw);
    matrix[Matrix4::M11] = 1 - 2 * (xx + zz);
    matrix[Matrix4::M12] = 2 * (yz - xw);
    matrix[Matrix4::M13] = 0;
    matrix[Matrix4::M20] = 2 * (xz - yw);
    matrix[Matrix4::M21] = 2 * (yz + xw);
    matrix[Matrix4::M22] = 1 - 2 * (xx + yy);
    matrix[Matrix4::M23] = 0;
    matrix[Matrix4::M30] = 0;
    matrix[Matrix4::M31] = 0;
    matrix[Matrix4::M32] = 0;
    matrix[Matrix4::M33] = 1;
}

Quaternion &Quaternion::idt() {
    return set(0, 0, 0, 1);
}

// Tests for w near 1 only. (0, 0, 0, -1) describes the same rotation but is not accepted.
bool Quaternion::isIdentity() const {
    return MathUtils::isZero(x) && MathUtils::isZero(y) && MathUtils::isZero(z) && MathUtils::isEqual(w, 1.0f);
}

bool Quaternion::isIdentity(float tolerance) const {
    return MathUtils::isZero(x, tolerance) && MathUtils::isZero(y, tolerance) && MathUtils::isZero(z, tolerance) &&
           MathUtils::isEqual(w, 1.0f, tolerance);
}

Quaternion &Quaternion::setFromAxis(const Vector3 &axis, float degrees) {
    return setFromAxis(axis.x, axis.y, axis.z, degrees);
}

Quaternion &Quaternion::setFromAxisRad(const Vector3 &axis, float radians) {
    return setFromAxisRad(axis.x, axis.y, axis.z, radians);
}

Quaternion &Quaternion::setFromAxis(float x, float y, float z, float degrees) {
    return setFromAxisRad(x, y, z, degrees * MathUtils::degreesToRadians);
}

// The axis may have any length except zero, which gives the identity. Angles are wrapped into one
// turn, negative ones by counting back from PI2. A turn of -90 degrees becomes 270, whose half
// angle of 135 gives w = -0.7071; that is the same rotation with all signs flipped. An angle of
// exactly -PI2 stays a full turn and ends with w = -1, so isIdentity rejects it.
Quaternion &Quaternion::setFromAxisRad(float x, float y, float z, float radians) {
    float d = Vector3::len(x, y, z);
    if (d == 0.0f) return idt();
    d = 1.0f / d;
    float angle =
        radians < 0 ? MathUtils::PI2 - std::fmod(-radians, MathUtils::PI2) : std::fmod(radians, MathUtils::PI2);
    float half = angle * 0.5f;
    float sin = static_cast<float>(std::sin(static_cast<double>(half)));
    float cos = static_cast<float>(std::cos(static_cast<double>(half)));
    return set(d * x * sin, d * y * sin, d * z * sin, cos).nor();
}

// Reads only the upper left 3x3 block; translation is ignored.
Quaternion &Quaternion::setFromMatrix(bool normalizeAxes, const Matrix4 &matrix) {
    const float *m = matrix.val;
    return setFromAxes(normalizeAxes, m[Matrix4::M00], m[Matrix4::M01], m[Matrix4::M02], m[Matrix4::M10],
                       m[Matrix4::M11], m[Matrix4::M12], m[Matrix4::M20], m[Matrix4::M21], m[Matrix4::M22]);
}

Quaternion &Quaternion::setFromMatrix(const Matrix4 &matrix) {
    return setFromMatrix(false, matrix);
}

Quaternion &Quaternion::setFromMatrix(bool normalizeAxes, const Matrix3 &matrix) {
    const float *m = matrix.val;
    return setFromAxes(normalizeAxes, m[Matrix3::M00], m[Matrix3::M01], m[Matrix3::M02], m[Matrix3::M10],
                       m[Matrix3::M11], m[Matrix3::M12], m[Matrix3::M20], m[Matrix3::M21], m[Matrix3::M22]);
}

Quaternion &Quaternion::setFromMatrix(const Matrix3 &matrix) {
    return setFromMatrix(false, matrix);
}

Quaternion &Quaternion::setFromAxes(float xx, float xy, float xz, float yx, float yy, float yz, float zx, float zy,
                                    float zz) {
    return setFromAxes(false, xx, xy, xz, yx, yy, yz, zx, zy, zz);
}

Quaternion &Quaternion::setFromAxes(bool normalizeAxes, float m00, float m01, float m02, float m10, float m11,
                                    float m12, float m20, float m21, float m22) {
    // Divides each row by its own length, which removes a uniform scale. A row of length zero
    // would give 1 / 0 and then 0 times infinity, turning the result into NaN. Without the flag
    // the rows must already have unit length.
    if (normalizeAxes) {
        float lx = 1.0f / Vector3::len(m00, m01, m02);
        float ly = 1.0f / Vector3::len(m10, m11, m12);
        float lz = 1.0f / Vector3::len(m20, m21, m22);
        m00 *= lx;
        m01 *= lx;
        m02 *= lx;
        m10 *= ly;
        m11 *= ly;
        m12 *= ly;
        m20 *= lz;
        m21 *= lz;
        m22 *= lz;
    }
    // Each branch divides by a root of at least 1, chosen from the largest diagonal term.
    float t = m00 + m11 + m22;
    // For a rotation the trace is 4 * w * w - 1, so w is half the root of t + 1, and the
    // differences of mirrored terms equal 4 * w times x, y or z. A quarter turn about z has t = 1:
    // w = 0.7071, s becomes 0.3536 and z = (1 + 1) * 0.3536 = 0.7071.
    if (t >= 0) {
        float s = std::sqrt(t + 1);
        w = 0.5f * s;
        s = 0.5f / s;
        x = (m21 - m12) * s;
        y = (m02 - m20) * s;
        z = (m10 - m01) * s;
    } else if (m00 > m11 && m00 > m22) {
        // Here the root is 2 * x, and sums of mirrored terms give the other axis parts. A half
        // turn about x has the diagonal 1, -1, -1, so s = 2, x = 1 and w = 0. The next two
        // branches do the same for y and z.
        float s = static_cast<float>(std::sqrt(static_cast<double>(m00) + 1.0 - m11 - m22));
        x = s * 0.5f;
        s = 0.5f / s;
        y = (m10 + m01) * s;
        z = (m02 + m20) * s;
        w = (m21 - m12) * s;
    } else if (m11 > m22) {
        float s = static_cast<float>(std::sqrt(static_cast<double>(m11) + 1.0 - m00 - m22));
        y = s * 0.5f;
        s = 0.5f / s;
        x = (m10 + m01) * s;
        z = (m21 + m12) * s;
        w = (m02 - m20) * s;
    } else {
        float s = static_cast<float>(std::sqrt(static_cast<double>(m22) + 1.0 - m00 - m11));
        z = s * 0.5f;
        s = 0.5f / s;
        x = (m02 + m20) * s;
        y = (m21 + m12) * s;
        w = (m10 - m01) * s;
    }
    return *this;
}

Quaternion &Quaternion::setFromCross(const Vector3 &v1, const Vector3 &v2) {
    return setFromCross(v1.x, v1.y, v1.z, v2.x, v2.y, v2.z);
}

// The dot product gives the cosine of the angle and the cross product gives the axis, so both
// vectors must have unit length; the clamp keeps rounding from making acos return NaN. From (1, 0,
// 0) to (0, 1, 0) the angle is a quarter turn about (0, 0, 1). Equal vectors have a zero cross
// product and yield the identity.
Quaternion &Quaternion::setFromCross(float x1, float y1, float z1, float x2, float y2, float z2) {
    float dot = Vector3::dot(x1, y1, z1, x2, y2, z2);
    float angle = static_cast<float>(std::acos(static_cast<double>(MathUtils::clamp(dot, -1.0f, 1.0f))));
    return setFromAxisRad(y1 * z2 - z1 * y2, z1 * x2 - x1 * z2, x1 * y2 - y1 * x2, angle);
}

Quaternion &Quaternion::slerp(const Quaternion &end, float alpha) {
    float d = x * end.x + y * end.y + z * end.z + w * end.w;
    float absDot = d < 0.0f ? -d : d;
    float scale0 = 1.0f - alpha;
    float scale1 = alpha;
    // Far enough apart for the spherical weights; close rotations blend linearly.
    if (static_cast<double>(1.0f - absDot) > 0.1) {
        // With absDot 0.5 the angle is 60 degrees, so at alpha 0.5 both scales are sin(30) /
        // sin(60), about 0.577, and the length stays 1.
        float angle = static_cast<float>(std::acos(static_cast<double>(absDot)));
        float invSinTheta = 1.0f / static_cast<float>(std::sin(static_cast<double>(angle)));
        scale0 = static_cast<float>(std::sin(static_cast<double>((1.0f - alpha) * angle))) * invSinTheta;
        scale1 = static_cast<float>(std::sin(static_cast<double>(alpha * angle))) * invSinTheta;
    }
    // A quaternion and its negative are the same rotation, so flipping the sign of end takes the
    // shorter way round.
    if (d < 0.0f) scale1 = -scale1;
    x = scale0 * x + scale1 * end.x;
    y = scale0 * y + scale1 * end.y;
    z = scale0 * z + scale1 * end.z;
    w = scale0 * w + scale1 * end.w;
    return *this;
}

// Multiplies the partial rotations in array order, and since products do not commute, reordering
// the array can change the result. The receiver may be q[0] but no later element, because the
// first set would overwrite that element before it is read. The local w is the shared exponent and
// hides the component of that name.
Quaternion &Quaternion::slerp(std::span<const Quaternion> q) {
    ArrayBounds::require(q.size(), 1);
    float w = 1.0f / static_cast<float>(q.size());
    set(q[0]).exp(w);
    for (size_t i = 1; i < q.size(); i++)
        mul(tmp1().set(q[i]).exp(w));
    return nor();
}

Quaternion &Quaternion::slerp(std::span<const Quaternion> q, std::span<const float> w) {
    ArrayBounds::require(q.size(), 1);
    // Checked up front so that a short weight array leaves the receiver as it was.
    ArrayBounds::require(w.size(), q.size());
    set(q[0]).exp(w[0]);
    for (size_t i = 1; i < q.size(); i++)
        mul(tmp1().set(q[i]).exp(w[i]));
    return nor();
}

// Raises the quaternion to a power by multiplying its half angle theta by alpha. coeff divides out
// the old sine and applies the new one; for tiny theta their ratio tends to alpha, which avoids 0
// / 0. A quarter turn about z at alpha 0.5 has theta 0.785, coeff 0.541, and ends at z = 0.383, w
// = 0.924, an eighth of a turn. A zero quaternion is not allowed, since w / norm would be NaN.
Quaternion &Quaternion::exp(float alpha) {
    float norm = len();
    float normExp = static_cast<float>(std::pow(static_cast<double>(norm), static_cast<double>(alpha)));
    float theta = static_cast<float>(std::acos(static_cast<double>(w / norm)));
    float coeff;
    if (std::fabs(static_cast<double>(theta)) < 0.001) {
        coeff = normExp * alpha / norm;
    } else {
        coeff = static_cast<float>(static_cast<double>(normExp) * std::sin(static_cast<double>(alpha * theta)) /
                                   (static_cast<double>(norm) * std::sin(static_cast<double>(theta))));
    }
    w = static_cast<float>(static_cast<double>(normExp) * std::cos(static_cast<double>(alpha * theta)));
    x *= coeff;
    y *= coeff;
    z *= coeff;
    return nor();
}

float Quaternion::dot(float x1, float y1, float z1, float w1, float x2, float y2, float z2, float w2) {
    return x1 * x2 + y1 * y2 + z1 * z2 + w1 * w2;
}

float Quaternion::dot(const Quaternion &other) const {
    return x * other.x + y * other.y + z * other.z + w * other.w;
}

float Quaternion::dot(float x, float y, float z, float w) const {
    return this->x * x + this->y * y + this->z * z + this->w * w;
}

Quaternion &Quaternion::mul(float scalar) {
    return set(x * scalar, y * scalar, z * scalar, w * scalar);
}

float Quaternion::getAxisAngle(Vector3 &axis) {
    return getAxisAngleRad(axis) * MathUtils::radiansToDegrees;
}

// The angle runs from 0 to a full turn and pairs with the axis written here. Near a zero or full
// turn the sine s almost vanishes, so x, y and z are copied undivided; the identity thus reports
// the axis (0, 0, 0).
float Quaternion::getAxisAngleRad(Vector3 &axis) {
    if (w > 1) nor();
    float angle = static_cast<float>(2.0 * std::acos(static_cast<double>(w)));
    double s = std::sqrt(static_cast<double>(1 - w * w));
    if (s < static_cast<double>(MathUtils::FLOAT_ROUNDING_ERROR)) {
        axis.set(x, y, z);
    } else {
        axis.set(static_cast<float>(x / s), static_cast<float>(y / s), static_cast<float>(z / s));
    }
    return angle;
}

float Quaternion::getAngleRad() const {
    // Scales w alone when it exceeds 1, since acos would return NaN, and unlike getAxisAngleRad
    // leaves the receiver unchanged.
    float cosHalf = w > 1 ? w / len() : w;
    return static_cast<float>(2.0 * std::acos(static_cast<double>(cosHalf)));
}

float Quaternion::getAngle() const {
    return getAngleRad() * MathUtils::radiansToDegrees;
}

void Quaternion::getSwingTwist(float axisX, float axisY, float axisZ, Quaternion &swing, Quaternion &twist) const {
    float d = Vector3::dot(x, y, z, axisX, axisY, axisZ);
    float qw = w;
    // The copy lets the caller pass this object as swing or twist, which are overwritten before
    // the last product.
    Quaternion self = *this;
    // Keeping only the part of x, y, z along the axis, together with w, leaves the turn about that
    // axis.
    twist.set(axisX * d, axisY * d, axisZ * d, qw).nor();
    // Flips the sign so that the twist's vector part points along the axis, not against it; the
    // rotation is the same.
    if (d < 0) twist.mul(-1.0f);
    // Forms self * conjugate(twist), so that swing * twist gives the original back.
    swing.set(twist).conjugate().mulLeft(self);
}

void Quaternion::getSwingTwist(const Vector3 &axis, Quaternion &swing, Quaternion &twist) const {
    getSwingTwist(axis.x, axis.y, axis.z, swing, twist);
}

// Finds the angle of the same twist without building it. The result lies between 0 and a full
// turn: for z = -0.7071, w = 0.7071 about (0, 0, 1), d is negative, cosHalf becomes -0.7071 and
// the answer is 270 degrees, not -90. If nothing remains after projection, the angle is 0.
float Quaternion::getAngleAroundRad(float axisX, float axisY, float axisZ) const {
    float d = Vector3::dot(x, y, z, axisX, axisY, axisZ);
    float l2 = len2(axisX * d, axisY * d, axisZ * d, w);
    if (MathUtils::isZero(l2)) return 0.0f;
    double cosHalf = static_cast<double>(d < 0 ? -w : w) / std::sqrt(static_cast<double>(l2));
    return static_cast<float>(
        2.0 * std::acos(static_cast<double>(MathUtils::clamp(static_cast<float>(cosHalf), -1.0f, 1.0f))));
}

float Quaternion::getAngleAroundRad(const Vector3 &axis) const {
    return getAngleAroundRad(axis.x, axis.y, axis.z);
}

float Quaternion::getAngleAround(float axisX, float axisY, float axisZ) const {
    return getAngleAroundRad(axisX, axisY, axisZ) * MathUtils::radiansToDegrees;
}

float Quaternion::getAngleAround(const Vector3 &axis) const {
    return getAngleAround(axis.x, axis.y, axis.z);
}

bool Quaternion::equals(const Quaternion &other) const {
    if (this == &other) return true;
    return NumberUtils::floatToRawIntBits(w) == NumberUtils::floatToRawIntBits(other.w) &&
           NumberUtils::floatToRawIntBits(x) == NumberUtils::floatToRawIntBits(other.x) &&
           NumberUtils::floatToRawIntBits(y) == NumberUtils::floatToRawIntBits(other.y) &&
           NumberUtils::floatToRawIntBits(z) == NumberUtils::floatToRawIntBits(other.z);
}

// Hashes the same raw bits that equals compares, so equal quaternions share a hash. The order w,
// x, y, z affects the value.
int32_t Quaternion::hashCode() const {
    int32_t result = 1;
    result = wrapAdd(wrapMul(31, result), NumberUtils::floatToRawIntBits(w));
    result = wrapAdd(wrapMul(31, result), NumberUtils::floatToRawIntBits(x));
    result = wrapAdd(wrapMul(31, result), NumberUtils::floatToRawIntBits(y));
    result = wrapAdd(wrapMul(31, result), NumberUtils::floatToRawIntBits(z));
    return result;
}

std::string Quaternion::toString() const {
    return "[" + toText(x) + "|" + toText(y) + "|" + toText(z) + "|" + toText(w) + "]";
}

} // namespace vuz
