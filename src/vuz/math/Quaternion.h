#pragma once
// A rotation as a mutable float quaternion (x, y, z, w), w the real part. Converts from and to axis-angle,
// Euler angles, rotation matrices and vector pairs; composes, rotates vectors, interpolates and decomposes.

#include <cstdint>
#include <span>
#include <string>

namespace vuz {

class Matrix3;
class Matrix4;
class Vector3;

class Quaternion {
public:
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // A rotation about an axis by an angle in degrees.
    Quaternion(const Vector3 &axis, float angle);

    Quaternion &set(float x, float y, float z, float w);
    Quaternion &set(const Quaternion &quaternion);
    Quaternion &set(const Vector3 &axis, float angle);
    Quaternion cpy() const { return *this; }

    static float len(float x, float y, float z, float w);
    float len() const;
    static float len2(float x, float y, float z, float w);
    float len2() const;

    Quaternion &setEulerAngles(float yaw, float pitch, float roll);
    Quaternion &setEulerAnglesRad(float yaw, float pitch, float roll);
    // 1 at the north pole, -1 at the south pole, 0 otherwise.
    int getGimbalPole() const;
    float getRollRad() const;
    float getRoll() const;
    float getPitchRad() const;
    float getPitch() const;
    float getYawRad() const;
    float getYaw() const;

    Quaternion &nor();
    Quaternion &conjugate();
    // Rotates the vector in place; also scales it by the squared length when this is not a unit quaternion.
    Vector3 &transform(Vector3 &v) const;
    Quaternion &mul(const Quaternion &other);
    Quaternion &mul(float x, float y, float z, float w);
    Quaternion &mulLeft(const Quaternion &other);
    Quaternion &mulLeft(float x, float y, float z, float w);
    Quaternion &add(const Quaternion &quaternion);
    Quaternion &add(float qx, float qy, float qz, float qw);
    // Sixteen floats in the column order of a 4x4 matrix; a shorter array raises an index error.
    void toMatrix(std::span<float> matrix) const;
    Quaternion &idt();
    bool isIdentity() const;
    bool isIdentity(float tolerance) const;

    Quaternion &setFromAxis(const Vector3 &axis, float degrees);
    Quaternion &setFromAxisRad(const Vector3 &axis, float radians);
    Quaternion &setFromAxis(float x, float y, float z, float degrees);
    Quaternion &setFromAxisRad(float x, float y, float z, float radians);
    Quaternion &setFromMatrix(bool normalizeAxes, const Matrix4 &matrix);
    Quaternion &setFromMatrix(const Matrix4 &matrix);
    Quaternion &setFromMatrix(bool normalizeAxes, const Matrix3 &matrix);
    Quaternion &setFromMatrix(const Matrix3 &matrix);
    // A rotation matrix given row by row.
    Quaternion &setFromAxes(float xx, float xy, float xz, float yx, float yy, float yz, float zx, float zy, float zz);
    Quaternion &setFromAxes(bool normalizeAxes, float xx, float xy, float xz, float yx, float yy, float yz, float zx,
                            float zy, float zz);
    // The rotation that turns unit vector v1 onto unit vector v2.
    Quaternion &setFromCross(const Vector3 &v1, const Vector3 &v2);
    Quaternion &setFromCross(float x1, float y1, float z1, float x2, float y2, float z2);

    Quaternion &slerp(const Quaternion &end, float alpha);
    // The average of the rotations, each raised to 1 / count; an empty array raises an index error.
    Quaternion &slerp(std::span<const Quaternion> q);
    // Each rotation raised to its weight; too few weights raise an index error.
    Quaternion &slerp(std::span<const Quaternion> q, std::span<const float> w);
    Quaternion &exp(float alpha);

    static float dot(float x1, float y1, float z1, float w1, float x2, float y2, float z2, float w2);
    float dot(const Quaternion &other) const;
    float dot(float x, float y, float z, float w) const;
    Quaternion &mul(float scalar);

    // Normalises the receiver first when w > 1.
    float getAxisAngle(Vector3 &axis);
    float getAxisAngleRad(Vector3 &axis);
    float getAngleRad() const;
    float getAngle() const;

    // this = swing * twist, with the twist about the given unit axis.
    void getSwingTwist(float axisX, float axisY, float axisZ, Quaternion &swing, Quaternion &twist) const;
    void getSwingTwist(const Vector3 &axis, Quaternion &swing, Quaternion &twist) const;
    float getAngleAroundRad(float axisX, float axisY, float axisZ) const;
    float getAngleAroundRad(const Vector3 &axis) const;
    float getAngleAround(float axisX, float axisY, float axisZ) const;
    float getAngleAround(const Vector3 &axis) const;

    // Raw bit equality: 0 and -0 differ, NaNs compare by their exact bits.
    bool equals(const Quaternion &other) const;
    int32_t hashCode() const;
    std::string toString() const;
};

} // namespace vuz
