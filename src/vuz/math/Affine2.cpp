/*
 * Holds a 2D transformation as the upper two rows of a 3x3 matrix whose last row is fixed at 0 0
 * 1. The setTo methods replace the contents, while the others combine with them. Plain forms
 * multiply on the right, so the new step acts on a point before the existing ones; the pre forms
 * multiply on the left, so it acts after them. Modifying calls return the object itself, which
 * allows chains.
 */
#include "vuz/math/Affine2.h"

#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector2.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

// Takes its values by copy, so callers may pass expressions over the very fields being replaced.
Affine2 &Affine2::setValues(float n00, float n01, float n02, float n10, float n11, float n12) {
    m00 = n00;
    m01 = n01;
    m02 = n02;
    m10 = n10;
    m11 = n11;
    m12 = n12;
    return *this;
}

Affine2 &Affine2::idt() {
    return setValues(1, 0, 0, 0, 1, 0);
}

Affine2 &Affine2::set(const Affine2 &other) {
    return setValues(other.m00, other.m01, other.m02, other.m10, other.m11, other.m12);
}

// The bottom row is not read, so only a matrix with 0 0 1 there is carried over in full.
Affine2 &Affine2::set(const Matrix3 &matrix) {
    const float *m = matrix.val;
    return setValues(m[Matrix3::M00], m[Matrix3::M01], m[Matrix3::M02], m[Matrix3::M10], m[Matrix3::M11],
                     m[Matrix3::M12]);
}

// The translation comes from the fourth column, as the third belongs to z; everything that
// concerns z is dropped.
Affine2 &Affine2::set(const Matrix4 &matrix) {
    const float *m = matrix.val;
    return setValues(m[Matrix4::M00], m[Matrix4::M01], m[Matrix4::M03], m[Matrix4::M10], m[Matrix4::M11],
                     m[Matrix4::M13]);
}

Affine2 &Affine2::setToTranslation(float x, float y) {
    return setToTrnScl(x, y, 1, 1);
}
Affine2 &Affine2::setToTranslation(const Vector2 &trn) {
    return setToTranslation(trn.x, trn.y);
}
Affine2 &Affine2::setToScaling(float scaleX, float scaleY) {
    return setToTrnScl(0, 0, scaleX, scaleY);
}
Affine2 &Affine2::setToScaling(const Vector2 &scale) {
    return setToScaling(scale.x, scale.y);
}

Affine2 &Affine2::setToRotation(float degrees) {
    return setToRotation(MathUtils::cosDeg(degrees), MathUtils::sinDeg(degrees));
}

Affine2 &Affine2::setToRotationRad(float radians) {
    return setToRotation(MathUtils::cos(radians), MathUtils::sin(radians));
}

// The pair is used as given, without normalizing. A quarter turn, cos 0 and sin 1, takes (1, 0) to
// (0, 1).
Affine2 &Affine2::setToRotation(float cos, float sin) {
    return setValues(cos, -sin, 0, sin, cos, 0);
}

// Each coordinate gains a share of the other: shearX 2 and shearY 0 take (1, 1) to (3, 1).
Affine2 &Affine2::setToShearing(float shearX, float shearY) {
    return setValues(1, shearX, 0, shearY, 1, 0);
}

Affine2 &Affine2::setToShearing(const Vector2 &shear) {
    return setToShearing(shear.x, shear.y);
}

// Equals translation times rotation times scaling, so a point is scaled first and moved last. With
// translation (10, 5), 90 degrees and scale (2, 3), the point (1, 0) becomes (2, 0), then (0, 2),
// then (10, 7).
Affine2 &Affine2::setToTrnRotScl(float x, float y, float degrees, float scaleX, float scaleY) {
    // Without a rotation the sine and cosine are not needed, and the off-diagonal entries are
    // exact zeros.
    if (degrees == 0) return setToTrnScl(x, y, scaleX, scaleY);
    const float sin = MathUtils::sinDeg(degrees), cos = MathUtils::cosDeg(degrees);
    return setValues(cos * scaleX, -(sin * scaleY), x, sin * scaleX, cos * scaleY, y);
}

Affine2 &Affine2::setToTrnRotScl(const Vector2 &trn, float degrees, const Vector2 &scale) {
    return setToTrnRotScl(trn.x, trn.y, degrees, scale.x, scale.y);
}

Affine2 &Affine2::setToTrnRotRadScl(float x, float y, float radians, float scaleX, float scaleY) {
    if (radians == 0) return setToTrnScl(x, y, scaleX, scaleY);
    const float sin = MathUtils::sin(radians), cos = MathUtils::cos(radians);
    return setValues(cos * scaleX, -(sin * scaleY), x, sin * scaleX, cos * scaleY, y);
}

Affine2 &Affine2::setToTrnRotRadScl(const Vector2 &trn, float radians, const Vector2 &scale) {
    return setToTrnRotRadScl(trn.x, trn.y, radians, scale.x, scale.y);
}

Affine2 &Affine2::setToTrnScl(float x, float y, float scaleX, float scaleY) {
    return setValues(scaleX, 0, x, 0, scaleY, y);
}

Affine2 &Affine2::setToTrnScl(const Vector2 &trn, const Vector2 &scale) {
    return setToTrnScl(trn.x, trn.y, scale.x, scale.y);
}

// All six results are worked out before the first is stored, so either factor may be this object.
Affine2 &Affine2::setToProduct(const Affine2 &l, const Affine2 &r) {
    const float n00 = l.m00 * r.m00 + l.m01 * r.m10;
    const float n01 = l.m00 * r.m01 + l.m01 * r.m11;
    // The right factor's translation passes through the left one's linear part before the left
    // translation is added.
    const float n02 = (l.m00 * r.m02 + l.m01 * r.m12) + l.m02;
    const float n10 = l.m10 * r.m00 + l.m11 * r.m10;
    const float n11 = l.m10 * r.m01 + l.m11 * r.m11;
    const float n12 = (l.m10 * r.m02 + l.m11 * r.m12) + l.m12;
    return setValues(n00, n01, n02, n10, n11, n12);
}

Affine2 &Affine2::inv() {
    const float d = det();
    // Only an exact zero is refused; a tiny determinant goes through and gives very large entries.
    if (d == 0) throw VuzRuntimeException("Can't invert a singular affine matrix");
    const float i = 1 / d;
    const float n00 = i * m11;
    const float n01 = -(m01 * i);
    // Undoes the translation in the inverted axes. Scale (2, 4) with translation (10, 20) has
    // determinant 8, and this entry is 0.125 * (0 - 40) = -5; the point (10, 20) then maps back to
    // the origin.
    const float n02 = i * (m01 * m12 - m11 * m02);
    const float n10 = -(m10 * i);
    const float n11 = i * m00;
    const float n12 = i * (m02 * m10 - m00 * m12);
    return setValues(n00, n01, n02, n10, n11, n12);
}

// A point goes through the argument first and then through the old contents; preMul reverses that.
Affine2 &Affine2::mul(const Affine2 &other) {
    return setToProduct(Affine2(*this), other);
}
Affine2 &Affine2::preMul(const Affine2 &other) {
    return setToProduct(other, Affine2(*this));
}

// The offset is measured in the transformed axes: under a scale of 2, moving by 3 changes m02 by
// 6.
Affine2 &Affine2::translate(float x, float y) {
    m02 = m02 + (m00 * x + m01 * y);
    m12 = m12 + (m10 * x + m11 * y);
    return *this;
}

Affine2 &Affine2::translate(const Vector2 &trn) {
    return translate(trn.x, trn.y);
}

// The offset is measured in the outer axes, so 3 stays 3 whatever the scale or rotation.
Affine2 &Affine2::preTranslate(float x, float y) {
    m02 = m02 + x;
    m12 = m12 + y;
    return *this;
}

Affine2 &Affine2::preTranslate(const Vector2 &trn) {
    return preTranslate(trn.x, trn.y);
}

// Scales the columns and leaves the translation alone, as the scaling happens before it.
Affine2 &Affine2::scale(float scaleX, float scaleY) {
    m00 = m00 * scaleX;
    m01 = m01 * scaleY;
    m10 = m10 * scaleX;
    m11 = m11 * scaleY;
    return *this;
}

Affine2 &Affine2::scale(const Vector2 &scale) {
    return this->scale(scale.x, scale.y);
}

// Scales whole rows, translation included: an m02 of 10 with scaleX 2 becomes 20.
Affine2 &Affine2::preScale(float scaleX, float scaleY) {
    return setValues(m00 * scaleX, m01 * scaleX, m02 * scaleX, m10 * scaleY, m11 * scaleY, m12 * scaleY);
}

Affine2 &Affine2::preScale(const Vector2 &scale) {
    return preScale(scale.x, scale.y);
}

Affine2 &Affine2::rotate(float degrees) {
    // Leaves the entries untouched, with no rounding from a multiplication.
    if (degrees == 0) return *this;
    return postRotate(MathUtils::cosDeg(degrees), MathUtils::sinDeg(degrees));
}

Affine2 &Affine2::rotateRad(float radians) {
    if (radians == 0) return *this;
    return postRotate(MathUtils::cos(radians), MathUtils::sin(radians));
}

// Each new entry needs both old entries of its row, hence the locals. The translation stays,
// because the turn happens before it.
Affine2 &Affine2::postRotate(float cos, float sin) {
    const float n00 = m00 * cos + m01 * sin;
    const float n01 = m01 * cos - m00 * sin;
    const float n10 = m10 * cos + m11 * sin;
    const float n11 = m11 * cos - m10 * sin;
    m00 = n00;
    m01 = n01;
    m10 = n10;
    m11 = n11;
    return *this;
}

Affine2 &Affine2::preRotate(float degrees) {
    if (degrees == 0) return *this;
    return preRotateBy(MathUtils::cosDeg(degrees), MathUtils::sinDeg(degrees));
}

Affine2 &Affine2::preRotateRad(float radians) {
    if (radians == 0) return *this;
    return preRotateBy(MathUtils::cos(radians), MathUtils::sin(radians));
}

// Turns the translation about the origin as well: a quarter turn moves (10, 0) to (0, 10).
Affine2 &Affine2::preRotateBy(float cos, float sin) {
    const float n00 = m00 * cos - m10 * sin;
    const float n01 = m01 * cos - m11 * sin;
    const float n02 = m02 * cos - m12 * sin;
    const float n10 = m00 * sin + m10 * cos;
    const float n11 = m01 * sin + m11 * cos;
    const float n12 = m02 * sin + m12 * cos;
    return setValues(n00, n01, n02, n10, n11, n12);
}

// The old columns are mixed, so all four results are formed before one is stored. The translation
// is not affected.
Affine2 &Affine2::shear(float shearX, float shearY) {
    const float n00 = m00 + m01 * shearY;
    const float n01 = m01 + m00 * shearX;
    const float n10 = m10 + m11 * shearY;
    const float n11 = m11 + m10 * shearX;
    m00 = n00;
    m01 = n01;
    m10 = n10;
    m11 = n11;
    return *this;
}

Affine2 &Affine2::shear(const Vector2 &shear) {
    return this->shear(shear.x, shear.y);
}

// Mixes the rows, so the translation is sheared too: (0, 10) with shearX 2 becomes (20, 10).
Affine2 &Affine2::preShear(float shearX, float shearY) {
    const float n00 = m00 + m10 * shearX;
    const float n01 = m01 + m11 * shearX;
    const float n02 = m02 + m12 * shearX;
    const float n10 = m10 + m00 * shearY;
    const float n11 = m11 + m01 * shearY;
    const float n12 = m12 + m02 * shearY;
    return setValues(n00, n01, n02, n10, n11, n12);
}

Affine2 &Affine2::preShear(const Vector2 &shear) {
    return preShear(shear.x, shear.y);
}

// Writes into the caller's vector and returns that same vector.
Vector2 &Affine2::getTranslation(Vector2 &position) const {
    return position.set(m02, m12);
}

void Affine2::applyTo(Vector2 &point) const {
    // Both coordinates are saved because the second line still needs the old x after the first has
    // replaced it.
    const float x = point.x, y = point.y;
    point.x = m02 + (m00 * x + m01 * y);
    point.y = m12 + (m10 * x + m11 * y);
}

std::string Affine2::toString() const {
    // The last row is not stored, so it is written as fixed text to show the full 3x3 matrix.
    return "[" + toText(m00) + "|" + toText(m01) + "|" + toText(m02) + "]\n[" + toText(m10) + "|" + toText(m11) + "|" +
           toText(m12) + "]\n[0.0|0.0|1.0]";
}

} // namespace vuz
