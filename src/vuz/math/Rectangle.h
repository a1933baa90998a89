#pragma once
// An axis-aligned float rectangle (x, y is the bottom-left corner): bounds, hit areas, culling and clipping.
// Setters change the receiver and return it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vuz {

class Circle;
class Vector2;

class Rectangle {
public:
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    // Shared scratch rectangles for the main thread.
    static Rectangle &tmp();
    static Rectangle &tmp2();

    constexpr Rectangle() = default;
    constexpr Rectangle(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}

    Rectangle &set(float x, float y, float width, float height);
    Rectangle &set(const Rectangle &rect) { return set(rect.x, rect.y, rect.width, rect.height); }
    float getX() const { return x; }
    Rectangle &setX(float value);
    float getY() const { return y; }
    Rectangle &setY(float value);
    float getWidth() const { return width; }
    Rectangle &setWidth(float value);
    float getHeight() const { return height; }
    Rectangle &setHeight(float value);
    Vector2 &getPosition(Vector2 &position) const;
    Rectangle &setPosition(const Vector2 &position);
    Rectangle &setPosition(float x, float y);
    Rectangle &setSize(float width, float height);
    Rectangle &setSize(float sizeXY) { return setSize(sizeXY, sizeXY); }
    Vector2 &getSize(Vector2 &size) const;

    // All four edges inclusive.
    bool contains(float px, float py) const;
    bool contains(const Vector2 &point) const;
    // Touching edges count as inside.
    bool contains(const Circle &circle) const;
    // Strict: a rectangle contains neither itself nor one that shares an edge.
    bool contains(const Rectangle &rect) const;
    // Strict: rectangles that only touch do not overlap.
    bool overlaps(const Rectangle &r) const;

    Rectangle &merge(const Rectangle &rect);
    Rectangle &merge(float px, float py);
    Rectangle &merge(const Vector2 &point);
    Rectangle &merge(std::span<const Vector2> points);

    // NaN when the height is 0.
    float getAspectRatio() const;
    Vector2 &getCenter(Vector2 &out) const;
    Rectangle &setCenter(float cx, float cy);
    Rectangle &setCenter(const Vector2 &position);
    // Grows to cover rect, keeping this aspect ratio, centred on it.
    Rectangle &fitOutside(const Rectangle &rect);
    // Shrinks to fit inside rect, keeping this aspect ratio, centred on it.
    Rectangle &fitInside(const Rectangle &rect);

    float area() const { return width * height; }
    float perimeter() const { return (width + height) * 2; }

    // Raw bit-pattern equality: 0 and -0 differ.
    bool equals(const Rectangle &other) const;
    int32_t hashCode() const;
    // "[x,y,width,height]".
    std::string toString() const;
    // Parses the toString form; raises VuzRuntimeException "Malformed Rectangle: " + text.
    Rectangle &fromString(std::string_view text);
};

} // namespace vuz
