/*
 * Holds three public floats and declares the arithmetic, products, transforms, comparisons and
 * text conversion that work on them. A mutator hands back a reference to its receiver, so a chain
 * such as cnt.set(min).add(max).scl(0.5f) runs left to right on one object and leaves the result
 * there, while the queries are const. A caller that still needs the old value starts the chain
 * with cpy(). The axis and zero constants are const, so they serve as arguments or through a copy,
 * not as receivers of a mutator.
 */
#pragma once
// A mutable three-component float vector: points, directions, axes and scale factors of the 3D math.
// Operations change the receiver and return it so that calls chain.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vuz {

// Declarations are enough here, since these types appear below only as reference parameters. A
// source file that looks inside them includes their own headers.
class Interpolation;
class Matrix3;
class Matrix4;
class Quaternion;
class Vector2;

class Vector3 {
public:
    // The zero defaults make a default-constructed vector the origin instead of leaving its
    // components indeterminate.
    float x = 0;
    float y = 0;
    float z = 0;

    // Declared without a value because the class is still incomplete at this point; the
    // definitions follow its closing brace.
    static const Vector3 X;
    static const Vector3 Y;
    static const Vector3 Z;
    static const Vector3 Zero;

    // Being constexpr, these two constructors let the constants below be built at compile time,
    // ready before any run-time static initialiser uses them.
    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    // The first three entries; a shorter array raises an index error.
    explicit Vector3(std::span<const float> values);
    Vector3(const Vector2 &vector, float z);

    Vector3 &set(float x, float y, float z);
    Vector3 &set(const Vector3 &vector);
    Vector3 &set(std::span<const float> values);
    Vector3 &set(const Vector2 &vector, float z);
    Vector3 &setZero();
    // Angles in radians, through the table sine and cosine.
    Vector3 &setFromSpherical(float azimuthalAngle, float polarAngle);
    // Two draws from the shared generator.
    Vector3 &setToRandomDirection();
    // Returns by value, so v.cpy().scl(2) works on a temporary and leaves v alone. Store such a
    // result by value: a reference taken from the chain dangles once the full expression ends.
    Vector3 cpy() const { return *this; }

    Vector3 &add(const Vector3 &vector);
    Vector3 &add(float x, float y, float z);
    Vector3 &add(float value);
    Vector3 &sub(const Vector3 &vector);
    Vector3 &sub(float x, float y, float z);
    Vector3 &sub(float value);
    Vector3 &scl(float scalar);
    Vector3 &scl(const Vector3 &other);
    Vector3 &scl(float vx, float vy, float vz);
    Vector3 &mulAdd(const Vector3 &vec, float scalar);
    Vector3 &mulAdd(const Vector3 &vec, const Vector3 &mulVec);

    static float len(float x, float y, float z);
    float len() const;
    static float len2(float x, float y, float z);
    float len2() const;
    // Ordinary float comparison: 0 equals -0 and NaN equals nothing.
    bool idt(const Vector3 &vector) const;
    static float dst(float x1, float y1, float z1, float x2, float y2, float z2);
    float dst(const Vector3 &vector) const;
    float dst(float x, float y, float z) const;
    static float dst2(float x1, float y1, float z1, float x2, float y2, float z2);
    float dst2(const Vector3 &point) const;
    float dst2(float x, float y, float z) const;
    static float dot(float x1, float y1, float z1, float x2, float y2, float z2);
    float dot(const Vector3 &vector) const;
    float dot(float x, float y, float z) const;

    // Ray normalises its direction through this and counts on a zero vector staying zero.
    Vector3 &nor();
    Vector3 &crs(const Vector3 &vector);
    Vector3 &crs(float x, float y, float z);

    // Twelve floats: a 4x3 matrix column by column.
    Vector3 &mul4x3(std::span<const float> matrix);
    Vector3 &mul(const Matrix4 &matrix);
    Vector3 &traMul(const Matrix4 &matrix);
    Vector3 &mul(const Matrix3 &matrix);
    Vector3 &traMul(const Matrix3 &matrix);
    Vector3 &mul(const Quaternion &quat);
    Vector3 &prj(const Matrix4 &matrix);
    Vector3 &rot(const Matrix4 &matrix);
    Vector3 &unrotate(const Matrix4 &matrix);
    Vector3 &untransform(const Matrix4 &matrix);
    // This and rotateRad both take four floats, so the compiler cannot catch the wrong unit: a
    // quarter turn is 90 here and about 1.5708 there.
    Vector3 &rotate(float degrees, float axisX, float axisY, float axisZ);
    Vector3 &rotateRad(float radians, float axisX, float axisY, float axisZ);
    // The axis comes first and the angle last, the reverse of the component overloads above.
    Vector3 &rotate(const Vector3 &axis, float degrees);
    Vector3 &rotateRad(const Vector3 &axis, float radians);

    bool isUnit() const;
    bool isUnit(float margin) const;
    bool isZero() const;
    bool isZero(float margin) const;
    bool isOnLine(const Vector3 &other, float epsilon) const;
    bool isOnLine(const Vector3 &other) const;
    bool isCollinear(const Vector3 &other, float epsilon) const;
    bool isCollinear(const Vector3 &other) const;
    bool isCollinearOpposite(const Vector3 &other, float epsilon) const;
    bool isCollinearOpposite(const Vector3 &other) const;
    bool isPerpendicular(const Vector3 &vector) const;
    bool isPerpendicular(const Vector3 &vector, float epsilon) const;
    bool hasSameDirection(const Vector3 &vector) const;
    bool hasOppositeDirection(const Vector3 &vector) const;

    Vector3 &lerp(const Vector3 &target, float alpha);
    // lerp by the curve's value of alpha.
    Vector3 &interpolate(const Vector3 &target, float alpha, const Interpolation &interpolator);
    Vector3 &slerp(const Vector3 &target, float alpha);

    // Parses the toString form; raises VuzRuntimeException "Malformed Vector3: " + text.
    Vector3 &fromString(std::string_view text);

    Vector3 &limit(float limit);
    Vector3 &limit2(float limit2);
    Vector3 &setLength(float len);
    Vector3 &setLength2(float len2);
    Vector3 &clamp(float min, float max);

    bool epsilonEquals(const Vector3 &other, float epsilon) const;
    bool epsilonEquals(float x, float y, float z, float epsilon) const;
    bool epsilonEquals(const Vector3 &other) const;
    bool epsilonEquals(float x, float y, float z) const;

    // Bit-pattern equality: 0 and -0 differ, NaN equals NaN.
    bool equals(const Vector3 &other) const;
    // Ray::hashCode is built on this while Ray::equals uses the bitwise equals, so vectors equal
    // in that sense must give the same hash.
    int32_t hashCode() const;
    std::string toString() const;

private:
    Vector3 &scaleBySqrtOf(float ratio);
};

// Inline lets several source files include these definitions and still share one object for each
// constant.
inline constexpr Vector3 Vector3::X{1, 0, 0};
inline constexpr Vector3 Vector3::Y{0, 1, 0};
inline constexpr Vector3 Vector3::Z{0, 0, 1};
inline constexpr Vector3 Vector3::Zero{0, 0, 0};

} // namespace vuz
