#pragma once
// A 2D affine transform: the top two rows of a 3x3 matrix whose bottom row is (0, 0, 1). Post-operations
// multiply on the right (the new step acts first on a point), pre-operations on the left.

#include <string>

namespace vuz {

class Matrix3;
class Matrix4;
class Vector2;

class Affine2 {
public:
    float m00 = 1, m01 = 0, m02 = 0;
    float m10 = 0, m11 = 1, m12 = 0;

    constexpr Affine2() = default;

    Affine2 &idt();
    Affine2 &set(const Affine2 &other);
    // The 2D part: the upper-left 2x2 block and the x, y translation.
    Affine2 &set(const Matrix3 &matrix);
    Affine2 &set(const Matrix4 &matrix);
    Affine2 &setToTranslation(float x, float y);
    Affine2 &setToTranslation(const Vector2 &trn);
    Affine2 &setToScaling(float scaleX, float scaleY);
    Affine2 &setToScaling(const Vector2 &scale);
    // Table sine and cosine.
    Affine2 &setToRotation(float degrees);
    Affine2 &setToRotationRad(float radians);
    Affine2 &setToRotation(float cos, float sin);
    Affine2 &setToShearing(float shearX, float shearY);
    Affine2 &setToShearing(const Vector2 &shear);
    Affine2 &setToTrnRotScl(float x, float y, float degrees, float scaleX, float scaleY);
    Affine2 &setToTrnRotScl(const Vector2 &trn, float degrees, const Vector2 &scale);
    Affine2 &setToTrnRotRadScl(float x, float y, float radians, float scaleX, float scaleY);
    Affine2 &setToTrnRotRadScl(const Vector2 &trn, float radians, const Vector2 &scale);
    Affine2 &setToTrnScl(float x, float y, float scaleX, float scaleY);
    Affine2 &setToTrnScl(const Vector2 &trn, const Vector2 &scale);
    // this = l x r.
    Affine2 &setToProduct(const Affine2 &l, const Affine2 &r);

    // Raises VuzRuntimeException "Can't invert a singular affine matrix" when the determinant is 0.
    Affine2 &inv();
    Affine2 &mul(const Affine2 &other);
    Affine2 &preMul(const Affine2 &other);
    Affine2 &translate(float x, float y);
    Affine2 &translate(const Vector2 &trn);
    Affine2 &preTranslate(float x, float y);
    Affine2 &preTranslate(const Vector2 &trn);
    Affine2 &scale(float scaleX, float scaleY);
    Affine2 &scale(const Vector2 &scale);
    Affine2 &preScale(float scaleX, float scaleY);
    Affine2 &preScale(const Vector2 &scale);
    // An angle of exactly 0 leaves the values untouched.
    Affine2 &rotate(float degrees);
    Affine2 &rotateRad(float radians);
    Affine2 &preRotate(float degrees);
    Affine2 &preRotateRad(float radians);
    Affine2 &shear(float shearX, float shearY);
    Affine2 &shear(const Vector2 &shear);
    Affine2 &preShear(float shearX, float shearY);
    Affine2 &preShear(const Vector2 &shear);

    float det() const { return m00 * m11 - m01 * m10; }
    Vector2 &getTranslation(Vector2 &position) const;
    bool isTranslation() const { return m00 == 1 && m11 == 1 && m01 == 0 && m10 == 0; }
    bool isIdt() const { return m00 == 1 && m02 == 0 && m12 == 0 && m11 == 1 && m01 == 0 && m10 == 0; }
    void applyTo(Vector2 &point) const;

    // Three bracketed rows, the last the implicit (0, 0, 1).
    std::string toString() const;

private:
    Affine2 &setValues(float n00, float n01, float n02, float n10, float n11, float n12);
    Affine2 &postRotate(float cos, float sin);
    Affine2 &preRotateBy(float cos, float sin);
};

} // namespace vuz
