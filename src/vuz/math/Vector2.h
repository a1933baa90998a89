#pragma once
// A mutable two-component float vector: positions, directions, sizes and touch points. Operations change
// the receiver and return it so that calls chain; queries return values.

#include <cstdint>
#include <string>
#include <string_view>

namespace vuz {

class Interpolation;
class Matrix3;

class Vector2 {
public:
    float x = 0;
    float y = 0;

    static const Vector2 X;
    static const Vector2 Y;
    static const Vector2 Zero;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    Vector2 cpy() const { return *this; }

    static float len(float x, float y);
    float len() const;
    static float len2(float x, float y) { return x * x + y * y; }
    float len2() const { return x * x + y * y; }

    Vector2 &set(const Vector2 &v) { return set(v.x, v.y); }
    Vector2 &set(float x, float y);
    Vector2 &setZero() { return set(0, 0); }
    Vector2 &add(const Vector2 &v) { return add(v.x, v.y); }
    Vector2 &add(float x, float y);
    Vector2 &sub(const Vector2 &v) { return sub(v.x, v.y); }
    Vector2 &sub(float x, float y);
    Vector2 &scl(float scalar) { return scl(scalar, scalar); }
    Vector2 &scl(float x, float y);
    Vector2 &scl(const Vector2 &v) { return scl(v.x, v.y); }
    Vector2 &mulAdd(const Vector2 &v, float scalar);
    Vector2 &mulAdd(const Vector2 &v, const Vector2 &mulVec);
    // Applies the matrix as a 2D homogeneous transform.
    Vector2 &mul(const Matrix3 &matrix);
    // A zero vector stays zero.
    Vector2 &nor();

    static float dot(float x1, float y1, float x2, float y2) { return x1 * x2 + y1 * y2; }
    float dot(const Vector2 &v) const { return x * v.x + y * v.y; }
    float dot(float ox, float oy) const { return x * ox + y * oy; }
    float crs(const Vector2 &v) const { return x * v.y - y * v.x; }
    float crs(float ox, float oy) const { return x * oy - y * ox; }
    static float dst(float x1, float y1, float x2, float y2);
    float dst(const Vector2 &v) const { return dst(x, y, v.x, v.y); }
    float dst(float ox, float oy) const { return dst(x, y, ox, oy); }
    static float dst2(float x1, float y1, float x2, float y2);
    float dst2(const Vector2 &v) const { return dst2(x, y, v.x, v.y); }
    float dst2(float ox, float oy) const { return dst2(x, y, ox, oy); }

    Vector2 &limit(float limit) { return limit2(limit * limit); }
    Vector2 &limit2(float limit2);
    Vector2 &clamp(float min, float max);
    Vector2 &setLength(float len) { return setLength2(len * len); }
    Vector2 &setLength2(float len2);

    // Angles use the double-precision arc tangent. angle() and angleDeg() run 0..360 counter-clockwise from x.
    float angle() const { return angleDeg(); }
    float angleDeg() const;
    float angleRad() const;
    // The angle from this to reference, -180..180, not normalised.
    float angle(const Vector2 &reference) const;
    // The angle from reference to this, 0..360.
    float angleDeg(const Vector2 &reference) const;
    float angleRad(const Vector2 &reference) const;
    Vector2 &setAngle(float degrees) { return setAngleDeg(degrees); }
    Vector2 &setAngleDeg(float degrees);
    Vector2 &setAngleRad(float radians);
    // Rotations use the double-precision sine and cosine, not the table.
    Vector2 &rotate(float degrees) { return rotateDeg(degrees); }
    Vector2 &rotateDeg(float degrees);
    Vector2 &rotateRad(float radians);
    Vector2 &rotateAround(const Vector2 &reference, float degrees) { return rotateAroundDeg(reference, degrees); }
    Vector2 &rotateAroundDeg(const Vector2 &reference, float degrees);
    Vector2 &rotateAroundRad(const Vector2 &reference, float radians);
    // Counter-clockwise for dir >= 0, clockwise otherwise.
    Vector2 &rotate90(int32_t dir);

    Vector2 &lerp(const Vector2 &target, float alpha);
    Vector2 &interpolate(const Vector2 &target, float alpha, const Interpolation &interpolation);
    // One draw of the shared generator; table sine and cosine.
    Vector2 &setToRandomDirection();

    bool isUnit() const;
    bool isUnit(float margin) const;
    bool isZero() const { return x == 0 && y == 0; }
    bool isZero(float margin) const { return len2() < margin; }
    bool isOnLine(const Vector2 &other) const;
    bool isOnLine(const Vector2 &other, float epsilon) const;
    bool isCollinear(const Vector2 &other, float epsilon) const { return isOnLine(other, epsilon) && dot(other) > 0; }
    bool isCollinear(const Vector2 &other) const { return isOnLine(other) && dot(other) > 0; }
    bool isCollinearOpposite(const Vector2 &other, float epsilon) const {
        return isOnLine(other, epsilon) && dot(other) < 0;
    }
    bool isCollinearOpposite(const Vector2 &other) const { return isOnLine(other) && dot(other) < 0; }
    bool isPerpendicular(const Vector2 &other) const;
    bool isPerpendicular(const Vector2 &other, float epsilon) const;
    bool hasSameDirection(const Vector2 &other) const { return dot(other) > 0; }
    bool hasOppositeDirection(const Vector2 &other) const { return dot(other) < 0; }

    // A NaN difference counts as equal.
    bool epsilonEquals(const Vector2 &other, float epsilon) const { return epsilonEquals(other.x, other.y, epsilon); }
    bool epsilonEquals(float ox, float oy, float epsilon) const;
    bool epsilonEquals(const Vector2 &other) const;
    bool epsilonEquals(float ox, float oy) const;

    // Bit-pattern equality: 0 and -0 differ, NaN equals NaN.
    bool equals(const Vector2 &other) const;
    int32_t hashCode() const;
    // "(x,y)".
    std::string toString() const;
    // Parses the toString form; raises VuzRuntimeException "Malformed Vector2: " + text.
    Vector2 &fromString(std::string_view text);

private:
    Vector2 &scaleBySqrtOf(float ratio);
};

inline constexpr Vector2 Vector2::X{1, 0};
inline constexpr Vector2 Vector2::Y{0, 1};
inline constexpr Vector2 Vector2::Zero{0, 0};

} // namespace vuz
