#pragma once
// A 3x3 float matrix stored column by column: a 2D affine transform in homogeneous form, or the linear part
// of a 3D transform. Operations change the matrix and return it; composition post-multiplies.

#include <span>
#include <string>

namespace vuz {

class Affine2;
class Matrix4;
class Vector2;
class Vector3;

class Matrix3 {
public:
    static constexpr int M00 = 0;
    static constexpr int M01 = 3;
    static constexpr int M02 = 6;
    static constexpr int M10 = 1;
    static constexpr int M11 = 4;
    static constexpr int M12 = 7;
    static constexpr int M20 = 2;
    static constexpr int M21 = 5;
    static constexpr int M22 = 8;

    float val[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    Matrix3() = default;
    // Nine values in column order; a shorter array raises an index error.
    explicit Matrix3(std::span<const float> values);

    Matrix3 &idt();
    Matrix3 &mul(const Matrix3 &m);
    Matrix3 &mulLeft(const Matrix3 &m);
    Matrix3 &setToRotation(float degrees);
    Matrix3 &setToRotationRad(float radians);
    // Through the table cosine and sine; the axis must be of unit length.
    Matrix3 &setToRotation(const Vector3 &axis, float degrees);
    Matrix3 &setToRotation(const Vector3 &axis, float cos, float sin);
    Matrix3 &setToTranslation(float x, float y);
    Matrix3 &setToTranslation(const Vector2 &translation);
    Matrix3 &setToScaling(float scaleX, float scaleY);
    Matrix3 &setToScaling(const Vector2 &scale);
    float det() const;
    // Raises VuzRuntimeException "Can't invert a singular matrix" when the determinant is exactly zero.
    Matrix3 &inv();
    Matrix3 &set(const Matrix3 &mat);
    Matrix3 &set(const Affine2 &affine);
    // The upper-left 3x3 of a 4x4 matrix.
    Matrix3 &set(const Matrix4 &mat);
    Matrix3 &set(std::span<const float> values);
    Matrix3 &trn(const Vector2 &vector);
    Matrix3 &trn(float x, float y);
    // The z component is ignored.
    Matrix3 &trn(const Vector3 &vector);
    Matrix3 &translate(float x, float y);
    Matrix3 &translate(const Vector2 &translation);
    Matrix3 &rotate(float degrees);
    Matrix3 &rotateRad(float radians);
    Matrix3 &scale(float scaleX, float scaleY);
    Matrix3 &scale(const Vector2 &scale);
    float *getValues() { return val; }
    const float *getValues() const { return val; }
    Vector2 &getTranslation(Vector2 &position) const;
    // The lengths of the first two rows.
    Vector2 &getScale(Vector2 &scale) const;
    float getRotation() const;
    float getRotationRad() const;
    // Scales only M00 and M11.
    Matrix3 &scl(float scale);
    Matrix3 &scl(const Vector2 &scale);
    // The z component is ignored.
    Matrix3 &scl(const Vector3 &scale);
    Matrix3 &transpose();

    std::string toString() const;

private:
    // Right-hand factors of translate, rotate and scale, and the cofactors of inv.
    float tmp[9] = {};

    // mata = mata * matb, reading every operand before storing.
    static void mul(float *mata, const float *matb);
};

} // namespace vuz
