#pragma once
// A float circle given by its centre and radius, for point and circle containment and overlap tests.

#include <cstdint>
#include <string>

namespace vuz {

class Vector2;

class Circle {
public:
    float x = 0;
    float y = 0;
    float radius = 0;

    constexpr Circle() = default;
    constexpr Circle(float x, float y, float radius) : x(x), y(y), radius(radius) {}
    Circle(const Vector2 &position, float radius);
    // The radius reaches from center to edge.
    Circle(const Vector2 &center, const Vector2 &edge);

    void set(float x, float y, float radius);
    void set(const Vector2 &position, float radius);
    void set(const Circle &circle) { set(circle.x, circle.y, circle.radius); }
    void set(const Vector2 &center, const Vector2 &edge);
    void setPosition(const Vector2 &position);
    void setPosition(float x, float y);
    void setX(float value) { x = value; }
    void setY(float value) { y = value; }
    void setRadius(float value) { radius = value; }

    // The boundary counts as inside.
    bool contains(float px, float py) const;
    bool contains(const Vector2 &point) const;
    bool contains(const Circle &c) const;
    // Strict: touching circles do not overlap.
    bool overlaps(const Circle &c) const;

    float circumference() const;
    float area() const;

    // Float comparison: 0 equals -0 and NaN equals nothing.
    bool equals(const Circle &other) const;
    int32_t hashCode() const;
    // "x,y,radius".
    std::string toString() const;
};

} // namespace vuz
