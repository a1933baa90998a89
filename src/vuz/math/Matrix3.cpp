/*
 * Builds, combines, inverts and reads back 3x3 float matrices kept in column order, so the entry
 * at (row, column) sits at index row + 3 * column. The setTo methods overwrite the matrix, while
 * translate, rotate and scale write a factor into the member tmp and multiply it in on the right
 * through product. Points count as column vectors, so the factor added last acts on a point first.
 * inv also fills tmp, with its cofactors, so tmp carries nothing from one call to the next, but
 * two threads must not run these methods on one object at once.
 */
#include "vuz/math/Matrix3.h"

#include <cmath>

#include "vuz/math/Affine2.h"
#include "vuz/math/ArrayBounds.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector2.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {
void setIdentity(float *m) {
    m[Matrix3::M00] = 1;
    m[Matrix3::M10] = 0;
    m[Matrix3::M20] = 0;
    m[Matrix3::M01] = 0;
    m[Matrix3::M11] = 1;
    m[Matrix3::M21] = 0;
    m[Matrix3::M02] = 0;
    m[Matrix3::M12] = 0;
    m[Matrix3::M22] = 1;
}

// Counterclockwise turn for column vectors: the first column is the image of the x axis, so at 90
// degrees (1, 0) goes to about (0, 1).
void setRotation(float *m, float cos, float sin) {
    m[Matrix3::M00] = cos;
    m[Matrix3::M10] = sin;
    m[Matrix3::M20] = 0;
    m[Matrix3::M01] = -sin;
    m[Matrix3::M11] = cos;
    m[Matrix3::M21] = 0;
    m[Matrix3::M02] = 0;
    m[Matrix3::M12] = 0;
    m[Matrix3::M22] = 1;
}

// out = a * b for column-order 3x3 arrays; every operand is read before out is written.
void product(float *out, const float *a, const float *b) {
    // The nine sums go into locals because out may be the same array as a or b: mul passes val as
    // out and a, mulLeft passes it as out and b. Storing a sum early would feed a changed entry
    // into the later ones.
    float v00 =
        a[Matrix3::M00] * b[Matrix3::M00] + a[Matrix3::M01] * b[Matrix3::M10] + a[Matrix3::M02] * b[Matrix3::M20];
    float v01 =
        a[Matrix3::M00] * b[Matrix3::M01] + a[Matrix3::M01] * b[Matrix3::M11] + a[Matrix3::M02] * b[Matrix3::M21];
    float v02 =
        a[Matrix3::M00] * b[Matrix3::M02] + a[Matrix3::M01] * b[Matrix3::M12] + a[Matrix3::M02] * b[Matrix3::M22];
    float v10 =
        a[Matrix3::M10] * b[Matrix3::M00] + a[Matrix3::M11] * b[Matrix3::M10] + a[Matrix3::M12] * b[Matrix3::M20];
    float v11 =
        a[Matrix3::M10] * b[Matrix3::M01] + a[Matrix3::M11] * b[Matrix3::M11] + a[Matrix3::M12] * b[Matrix3::M21];
    float v12 =
        a[Matrix3::M10] * b[Matrix3::M02] + a[Matrix3::M11] * b[Matrix3::M12] + a[Matrix3::M12] * b[Matrix3::M22];
    float v20 =
        a[Matrix3::M20] * b[Matrix3::M00] + a[Matrix3::M21] * b[Matrix3::M10] + a[Matrix3::M22] * b[Matrix3::M20];
    float v21 =
        a[Matrix3::M20] * b[Matrix3::M01] + a[Matrix3::M21] * b[Matrix3::M11] + a[Matrix3::M22] * b[Matrix3::M21];
    float v22 =
        a[Matrix3::M20] * b[Matrix3::M02] + a[Matrix3::M21] * b[Matrix3::M12] + a[Matrix3::M22] * b[Matrix3::M22];
    out[Matrix3::M00] = v00;
    out[Matrix3::M10] = v10;
    out[Matrix3::M20] = v20;
    out[Matrix3::M01] = v01;
    out[Matrix3::M11] = v11;
    out[Matrix3::M21] = v21;
    out[Matrix3::M02] = v02;
    out[Matrix3::M12] = v12;
    out[Matrix3::M22] = v22;
}
} // namespace

Matrix3::Matrix3(std::span<const float> values) {
    set(values);
}

Matrix3 &Matrix3::idt() {
    setIdentity(val);
    return *this;
}

Matrix3 &Matrix3::mul(const Matrix3 &m) {
    product(val, val, m.val);
    return *this;
}

// Puts m on the left, so m acts after the transform already held here; mul puts it on the right,
// where it acts first.
Matrix3 &Matrix3::mulLeft(const Matrix3 &m) {
    product(val, m.val, val);
    return *this;
}

void Matrix3::mul(float *mata, const float *matb) {
    product(mata, mata, matb);
}

Matrix3 &Matrix3::setToRotation(float degrees) {
    return setToRotationRad(MathUtils::degreesToRadians * degrees);
}

// Takes the library cosine and sine in double and rounds once to float, so the result can differ
// in the low bits from the axis overload, which reads the sine table.
Matrix3 &Matrix3::setToRotationRad(float radians) {
    float cos = static_cast<float>(std::cos(static_cast<double>(radians)));
    float sin = static_cast<float>(std::sin(static_cast<double>(radians)));
    setRotation(val, cos, sin);
    return *this;
}

Matrix3 &Matrix3::setToRotation(const Vector3 &axis, float degrees) {
    return setToRotation(axis, MathUtils::cosDeg(degrees), MathUtils::sinDeg(degrees));
}

// Axis-angle formula, with oc as the weight of the part along the axis. For the axis (0, 0, 1) it
// reduces to the matrix of setRotation: M00 = cos, M01 = -sin, M10 = sin and M22 = oc + cos = 1.
Matrix3 &Matrix3::setToRotation(const Vector3 &axis, float cos, float sin) {
    float oc = 1.0f - cos;
    val[M00] = axis.x * (axis.x * oc) + cos;
    val[M01] = axis.y * (axis.x * oc) - axis.z * sin;
    val[M02] = axis.x * (axis.z * oc) + axis.y * sin;
    val[M10] = axis.y * (axis.x * oc) + axis.z * sin;
    val[M11] = axis.y * (axis.y * oc) + cos;
    val[M12] = axis.z * (axis.y * oc) - axis.x * sin;
    val[M20] = axis.x * (axis.z * oc) - axis.y * sin;
    val[M21] = axis.z * (axis.y * oc) + axis.x * sin;
    val[M22] = axis.z * (axis.z * oc) + cos;
    return *this;
}

// Starts from the identity, so an earlier rotation or scale is dropped; trn and translate keep it.
Matrix3 &Matrix3::setToTranslation(float x, float y) {
    idt();
    val[M02] = x;
    val[M12] = y;
    return *this;
}

Matrix3 &Matrix3::setToTranslation(const Vector2 &translation) {
    return setToTranslation(translation.x, translation.y);
}

Matrix3 &Matrix3::setToScaling(const Vector2 &scale) {
    return setToScaling(scale.x, scale.y);
}

Matrix3 &Matrix3::setToScaling(float scaleX, float scaleY) {
    idt();
    val[M00] = scaleX;
    val[M11] = scaleY;
    return *this;
}

float Matrix3::det() const {
    return val[M00] * val[M11] * val[M22] + val[M01] * val[M12] * val[M20] + val[M02] * val[M10] * val[M21] -
           val[M00] * val[M12] * val[M21] - val[M01] * val[M10] * val[M22] - val[M02] * val[M11] * val[M20];
}

Matrix3 &Matrix3::inv() {
    float d = det();
    // The test is for exactly zero, so a tiny determinant still goes through and gives very large
    // entries. It comes before any write, so a throw leaves val and tmp as they were.
    if (d == 0) throw VuzRuntimeException("Can't invert a singular matrix");
    float invD = 1.0f / d;
    // These are the cofactors already transposed: tmp[M01] is the one that belongs to entry M10.
    // They have to be complete in tmp before val is written, since each reads four entries of the
    // old matrix.
    tmp[M00] = val[M11] * val[M22] - val[M21] * val[M12];
    tmp[M10] = val[M20] * val[M12] - val[M10] * val[M22];
    tmp[M20] = val[M10] * val[M21] - val[M20] * val[M11];
    tmp[M01] = val[M21] * val[M02] - val[M01] * val[M22];
    tmp[M11] = val[M00] * val[M22] - val[M20] * val[M02];
    tmp[M21] = val[M20] * val[M01] - val[M00] * val[M21];
    tmp[M02] = val[M01] * val[M12] - val[M11] * val[M02];
    tmp[M12] = val[M10] * val[M02] - val[M00] * val[M12];
    tmp[M22] = val[M00] * val[M11] - val[M10] * val[M01];
    for (int i = 0; i < 9; i++)
        val[i] = invD * tmp[i];
    return *this;
}

// Copies the nine values but not tmp, which is scratch space.
Matrix3 &Matrix3::set(const Matrix3 &mat) {
    for (int i = 0; i < 9; i++)
        val[i] = mat.val[i];
    return *this;
}

// The 2x3 affine form has no bottom row, so 0, 0, 1 is filled in to make it a full homogeneous
// matrix.
Matrix3 &Matrix3::set(const Affine2 &affine) {
    val[M00] = affine.m00;
    val[M10] = affine.m10;
    val[M20] = 0;
    val[M01] = affine.m01;
    val[M11] = affine.m11;
    val[M21] = 0;
    val[M02] = affine.m02;
    val[M12] = affine.m12;
    val[M22] = 1;
    return *this;
}

Matrix3 &Matrix3::set(const Matrix4 &mat) {
    const float *m = mat.val;
    val[M00] = m[Matrix4::M00];
    val[M10] = m[Matrix4::M10];
    val[M20] = m[Matrix4::M20];
    val[M01] = m[Matrix4::M01];
    val[M11] = m[Matrix4::M11];
    val[M21] = m[Matrix4::M21];
    val[M02] = m[Matrix4::M02];
    val[M12] = m[Matrix4::M12];
    val[M22] = m[Matrix4::M22];
    return *this;
}

Matrix3 &Matrix3::set(std::span<const float> values) {
    // Checked before the first write, so a short input leaves the matrix unchanged; values past
    // the ninth are ignored.
    ArrayBounds::require(values.size(), 9);
    for (int i = 0; i < 9; i++)
        val[i] = values[i];
    return *this;
}

// Moves in the outer space, after the transform held here, by adding to the translation column. On
// a matrix that scales by 2, trn(3, 0) shifts the result by 3, while translate(3, 0) shifts it by
// 6.
Matrix3 &Matrix3::trn(float x, float y) {
    val[M02] += x;
    val[M12] += y;
    return *this;
}

Matrix3 &Matrix3::trn(const Vector2 &vector) {
    return trn(vector.x, vector.y);
}

Matrix3 &Matrix3::trn(const Vector3 &vector) {
    return trn(vector.x, vector.y);
}

// Multiplies the translation in on the right, so the offset itself passes through the current
// rotation and scale before it reaches the last column.
Matrix3 &Matrix3::translate(float x, float y) {
    setIdentity(tmp);
    tmp[M02] = x;
    tmp[M12] = y;
    mul(val, tmp);
    return *this;
}

Matrix3 &Matrix3::translate(const Vector2 &translation) {
    return translate(translation.x, translation.y);
}

Matrix3 &Matrix3::rotate(float degrees) {
    return rotateRad(MathUtils::degreesToRadians * degrees);
}

Matrix3 &Matrix3::rotateRad(float radians) {
    // A zero angle leaves the matrix as it is, which saves the product and leaves tmp alone.
    if (radians == 0) return *this;
    float cos = static_cast<float>(std::cos(static_cast<double>(radians)));
    float sin = static_cast<float>(std::sin(static_cast<double>(radians)));
    setRotation(tmp, cos, sin);
    mul(val, tmp);
    return *this;
}

// The factor on the right multiplies the first column by scaleX and the second by scaleY, so the
// translation column keeps its value.
Matrix3 &Matrix3::scale(float scaleX, float scaleY) {
    setIdentity(tmp);
    tmp[M00] = scaleX;
    tmp[M11] = scaleY;
    mul(val, tmp);
    return *this;
}

Matrix3 &Matrix3::scale(const Vector2 &scale) {
    return this->scale(scale.x, scale.y);
}

Vector2 &Matrix3::getTranslation(Vector2 &position) const {
    return position.set(val[M02], val[M12]);
}

Vector2 &Matrix3::getScale(Vector2 &scale) const {
    // Squaring loses the sign, so a mirrored axis reads as positive. Since rows are measured, a
    // scale applied after a rotation is recovered, while setToRotation(90).scale(2, 3) has rows of
    // about (0, -3) and (2, 0) and reads as (3, 2).
    return scale.set(std::sqrt(val[M00] * val[M00] + val[M01] * val[M01]),
                     std::sqrt(val[M10] * val[M10] + val[M11] * val[M11]));
}

float Matrix3::getRotationRad() const {
    // The angle of the transformed x axis, in -PI..PI. A positive scale on x does not change it,
    // as both arguments grow alike, but a negative one turns it by half a circle.
    return static_cast<float>(std::atan2(static_cast<double>(val[M10]), static_cast<double>(val[M00])));
}

float Matrix3::getRotation() const {
    return MathUtils::radiansToDegrees * getRotationRad();
}

// Unlike scale, this leaves M01 and M10 alone, so the two give different results once the matrix
// holds a rotation.
Matrix3 &Matrix3::scl(float scale) {
    val[M00] *= scale;
    val[M11] *= scale;
    return *this;
}

Matrix3 &Matrix3::scl(const Vector2 &scale) {
    val[M00] *= scale.x;
    val[M11] *= scale.y;
    return *this;
}

Matrix3 &Matrix3::scl(const Vector3 &scale) {
    val[M00] *= scale.x;
    val[M11] *= scale.y;
    return *this;
}

Matrix3 &Matrix3::transpose() {
    // The off-diagonal entries are saved first because each one's new value is the old value of
    // its mirror entry; the diagonal stays in place.
    float v01 = val[M10];
    float v02 = val[M20];
    float v10 = val[M01];
    float v12 = val[M21];
    float v20 = val[M02];
    float v21 = val[M12];
    val[M01] = v01;
    val[M02] = v02;
    val[M10] = v10;
    val[M12] = v12;
    val[M20] = v20;
    val[M21] = v21;
    return *this;
}

// Prints one row per line, although val is stored by columns, and puts no line break after the
// last row.
std::string Matrix3::toString() const {
    return "[" + toText(val[M00]) + "|" + toText(val[M01]) + "|" + toText(val[M02]) + "]\n[" + toText(val[M10]) + "|" +
           toText(val[M11]) + "|" + toText(val[M12]) + "]\n[" + toText(val[M20]) + "|" + toText(val[M21]) + "|" +
           toText(val[M22]) + "]";
}

} // namespace vuz
