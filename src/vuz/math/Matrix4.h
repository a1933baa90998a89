#pragma once
// A 4x4 float matrix stored column by column: model, view and projection transforms. Builds projections and
// view matrices, composes (post-multiplying), inverts, decomposes and averages transforms, and transforms
// strided arrays of vectors in one call.

#include <span>
#include <string>

namespace vuz {

class Affine2;
class Matrix3;
class Quaternion;
class Vector3;

class Matrix4 {
public:
    static constexpr int M00 = 0;
    static constexpr int M01 = 4;
    static constexpr int M02 = 8;
    static constexpr int M03 = 12;
    static constexpr int M10 = 1;
    static constexpr int M11 = 5;
    static constexpr int M12 = 9;
    static constexpr int M13 = 13;
    static constexpr int M20 = 2;
    static constexpr int M21 = 6;
    static constexpr int M22 = 10;
    static constexpr int M23 = 14;
    static constexpr int M30 = 3;
    static constexpr int M31 = 7;
    static constexpr int M32 = 11;
    static constexpr int M33 = 15;

    float val[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Matrix4() = default;
    // Sixteen values in column order; a shorter array raises an index error.
    explicit Matrix4(std::span<const float> values);
    explicit Matrix4(const Quaternion &quaternion);
    Matrix4(const Vector3 &position, const Quaternion &rotation, const Vector3 &scale);

    Matrix4 &set(const Matrix4 &matrix);
    Matrix4 &set(std::span<const float> values);
    Matrix4 &set(const Quaternion &quaternion);
    Matrix4 &set(float quaternionX, float quaternionY, float quaternionZ, float quaternionW);
    Matrix4 &set(const Vector3 &position, const Quaternion &orientation);
    // Rotation by the (unnormalised) quaternion, then translation.
    Matrix4 &set(float translationX, float translationY, float translationZ, float quaternionX, float quaternionY,
                 float quaternionZ, float quaternionW);
    Matrix4 &set(const Vector3 &position, const Quaternion &orientation, const Vector3 &scale);
    Matrix4 &set(float translationX, float translationY, float translationZ, float quaternionX, float quaternionY,
                 float quaternionZ, float quaternionW, float scaleX, float scaleY, float scaleZ);
    // The axes become the rows of the upper-left 3x3.
    Matrix4 &set(const Vector3 &xAxis, const Vector3 &yAxis, const Vector3 &zAxis, const Vector3 &pos);
    Matrix4 cpy() const { return *this; }
    Matrix4 &trn(const Vector3 &vector);
    Matrix4 &trn(float x, float y, float z);
    float *getValues() { return val; }
    const float *getValues() const { return val; }
    Matrix4 &mul(const Matrix4 &matrix);
    Matrix4 &mulLeft(const Matrix4 &matrix);
    Matrix4 &tra();
    Matrix4 &idt();
    // Raises RuntimeException "non-invertible matrix" when the determinant is exactly zero.
    Matrix4 &inv();
    float det() const;
    float det3x3() const;
    Matrix4 &setToProjection(float near, float far, float fovy, float aspectRatio);
    Matrix4 &setToProjection(float left, float right, float bottom, float top, float near, float far);
    Matrix4 &setToOrtho2D(float x, float y, float width, float height);
    Matrix4 &setToOrtho2D(float x, float y, float width, float height, float near, float far);
    Matrix4 &setToOrtho(float left, float right, float bottom, float top, float near, float far);
    Matrix4 &setTranslation(const Vector3 &vector);
    Matrix4 &setTranslation(float x, float y, float z);
    Matrix4 &setToTranslation(const Vector3 &vector);
    Matrix4 &setToTranslation(float x, float y, float z);
    Matrix4 &setToTranslationAndScaling(const Vector3 &translation, const Vector3 &scaling);
    Matrix4 &setToTranslationAndScaling(float translationX, float translationY, float translationZ, float scalingX,
                                        float scalingY, float scalingZ);
    Matrix4 &setToRotation(const Vector3 &axis, float degrees);
    Matrix4 &setToRotationRad(const Vector3 &axis, float radians);
    Matrix4 &setToRotation(float axisX, float axisY, float axisZ, float degrees);
    Matrix4 &setToRotationRad(float axisX, float axisY, float axisZ, float radians);
    Matrix4 &setToRotation(const Vector3 &v1, const Vector3 &v2);
    Matrix4 &setToRotation(float x1, float y1, float z1, float x2, float y2, float z2);
    Matrix4 &setFromEulerAngles(float yaw, float pitch, float roll);
    Matrix4 &setFromEulerAnglesRad(float yaw, float pitch, float roll);
    Matrix4 &setToScaling(const Vector3 &vector);
    Matrix4 &setToScaling(float x, float y, float z);
    Matrix4 &setToLookAt(const Vector3 &direction, const Vector3 &up);
    Matrix4 &setToLookAt(const Vector3 &position, const Vector3 &target, const Vector3 &up);
    Matrix4 &setToWorld(const Vector3 &position, const Vector3 &forward, const Vector3 &up);
    Matrix4 &lerp(const Matrix4 &matrix, float alpha);
    // w weights this matrix and 1 - w the other.
    Matrix4 &avg(const Matrix4 &other, float w);
    // An empty array raises an index error.
    Matrix4 &avg(std::span<const Matrix4> t);
    // Too few weights raise an index error before anything changes.
    Matrix4 &avg(std::span<const Matrix4> t, std::span<const float> w);
    // The 2D affine 3x3 laid into the 4x4: its bottom row lands in M20, M21 and M33.
    Matrix4 &set(const Matrix3 &mat);
    Matrix4 &set(const Affine2 &affine);
    // Copies only the six affine entries; the other ten keep their values.
    Matrix4 &setAsAffine(const Affine2 &affine);
    Matrix4 &setAsAffine(const Matrix4 &mat);
    Matrix4 &scl(const Vector3 &scale);
    Matrix4 &scl(float x, float y, float z);
    Matrix4 &scl(float scale);
    Vector3 &getTranslation(Vector3 &position) const;
    Quaternion &getRotation(Quaternion &rotation, bool normalizeAxes) const;
    Quaternion &getRotation(Quaternion &rotation) const;
    float getScaleXSquared() const;
    float getScaleYSquared() const;
    float getScaleZSquared() const;
    float getScaleX() const;
    float getScaleY() const;
    float getScaleZ() const;
    Vector3 &getScale(Vector3 &scale) const;
    // Clears the translation, then inverts and transposes.
    Matrix4 &toNormalMatrix();
    Matrix4 &translate(const Vector3 &translation);
    Matrix4 &translate(float x, float y, float z);
    Matrix4 &rotate(const Vector3 &axis, float degrees);
    Matrix4 &rotateRad(const Vector3 &axis, float radians);
    Matrix4 &rotate(float axisX, float axisY, float axisZ, float degrees);
    Matrix4 &rotateRad(float axisX, float axisY, float axisZ, float radians);
    Matrix4 &rotate(const Quaternion &rotation);
    Matrix4 &rotate(const Vector3 &v1, const Vector3 &v2);
    Matrix4 &rotateTowardDirection(const Vector3 &direction, const Vector3 &up);
    Matrix4 &rotateTowardTarget(const Vector3 &target, const Vector3 &up);
    Matrix4 &scale(float scaleX, float scaleY, float scaleZ);
    // Twelve floats, column by column without the bottom row; a shorter array raises an index error.
    void extract4x3Matrix(std::span<float> dst) const;
    bool hasRotationOrScaling() const;

    std::string toString() const;

    // Functions on plain arrays of 16 floats in column order; a vector array holds x, y, z at 0, 1, 2. Arrays
    // that are too short raise an index error before anything is written.
    static void mul(std::span<float> mata, std::span<const float> matb);
    static void mulVec(std::span<const float> mat, std::span<float> vec);
    static void prj(std::span<const float> mat, std::span<float> vec);
    static void rot(std::span<const float> mat, std::span<float> vec);
    // Returns false and leaves the array unchanged when the determinant is exactly zero.
    static bool inv(std::span<float> values);
    static float det(std::span<const float> values);

    // Transform `count` vectors at vecs[offset + i * stride] in place, offset and stride counted in floats.
    // Every index touched must lie inside the arrays, else an index error is raised before anything changes.
    static void mulVec(std::span<const float> mat, std::span<float> vecs, int offset, int numVecs, int stride);
    static void prj(std::span<const float> mat, std::span<float> vecs, int offset, int numVecs, int stride);
    static void rot(std::span<const float> mat, std::span<float> vecs, int offset, int numVecs, int stride);

private:
    static void checkStrided(std::span<const float> mat, std::span<float> vecs, int offset, int numVecs, int stride);
    Matrix4 &rotateTowardAxes();
};

} // namespace vuz
