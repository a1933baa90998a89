/*
 * Handles axis-aligned rectangles stored as a corner x, y with a width and height, covering
 * containment, overlap, merging, fitting and a text form. The far edges are computed as x + width
 * and y + height on each use, and sizes are expected to be non-negative. Setters, merges and fits
 * change the receiver and return it for chaining. Edge rules differ between the tests, so check
 * the one in use before swapping it for another.
 */
#include "vuz/math/Rectangle.h"

#include <limits>

#include "vuz/math/Circle.h"
#include "vuz/math/Vector2.h"
#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {
// Widens the span start..start + size along one axis to cover low..high.
void mergeAxis(float &start, float &size, float low, float high) {
    // Both ends are taken before start is overwritten, since the far end depends on the old start.
    // Start 2 and size 3 merged with 0..4 gives 0..5, so size 5.
    const float min = minFloat(start, low);
    const float max = maxFloat(start + size, high);
    start = min;
    size = max - min;
}
} // namespace

// One object serves all callers, so its contents last only until the next use elsewhere.
Rectangle &Rectangle::tmp() {
    static Rectangle scratch;
    return scratch;
}

Rectangle &Rectangle::tmp2() {
    static Rectangle scratch;
    return scratch;
}

Rectangle &Rectangle::set(float px, float py, float w, float h) {
    x = px;
    y = py;
    width = w;
    height = h;
    return *this;
}

Rectangle &Rectangle::setX(float value) {
    x = value;
    return *this;
}

Rectangle &Rectangle::setY(float value) {
    y = value;
    return *this;
}

Rectangle &Rectangle::setWidth(float value) {
    width = value;
    return *this;
}

Rectangle &Rectangle::setHeight(float value) {
    height = value;
    return *this;
}

Vector2 &Rectangle::getPosition(Vector2 &position) const {
    return position.set(x, y);
}

Rectangle &Rectangle::setPosition(const Vector2 &position) {
    return setPosition(position.x, position.y);
}

Rectangle &Rectangle::setPosition(float px, float py) {
    x = px;
    y = py;
    return *this;
}

Rectangle &Rectangle::setSize(float w, float h) {
    width = w;
    height = h;
    return *this;
}

Vector2 &Rectangle::getSize(Vector2 &size) const {
    return size.set(width, height);
}

// All four edges count as inside.
bool Rectangle::contains(float px, float py) const {
    return x <= px && x + width >= px && y <= py && y + height >= py;
}

bool Rectangle::contains(const Vector2 &point) const {
    return contains(point.x, point.y);
}

// A circle that touches an edge from within is still contained.
bool Rectangle::contains(const Circle &circle) const {
    return (circle.x - circle.radius) >= x && (circle.x + circle.radius) <= x + width &&
           (circle.y - circle.radius) >= y && (circle.y + circle.radius) <= y + height;
}

// Strict on every side: a rectangle sharing an edge is not contained, so none contains itself.
bool Rectangle::contains(const Rectangle &rect) const {
    const float xmin = rect.x, xmax = xmin + rect.width;
    const float ymin = rect.y, ymax = ymin + rect.height;
    return xmin > x && xmin < x + width && xmax > x && xmax < x + width && ymin > y && ymin < y + height && ymax > y &&
           ymax < y + height;
}

// Rectangles that only share an edge or corner do not overlap.
bool Rectangle::overlaps(const Rectangle &r) const {
    return x < r.x + r.width && x + width > r.x && y < r.y + r.height && y + height > r.y;
}

Rectangle &Rectangle::merge(const Rectangle &rect) {
    mergeAxis(x, width, rect.x, rect.x + rect.width);
    mergeAxis(y, height, rect.y, rect.y + rect.height);
    return *this;
}

Rectangle &Rectangle::merge(float px, float py) {
    // A point is merged as a span of zero length.
    mergeAxis(x, width, px, px);
    mergeAxis(y, height, py, py);
    return *this;
}

Rectangle &Rectangle::merge(const Vector2 &point) {
    return merge(point.x, point.y);
}

// The current area is part of the result, so a sizeless rectangle at the origin keeps the origin
// in the box. An empty span keeps the bounds, though recomputing the size can round it.
Rectangle &Rectangle::merge(std::span<const Vector2> points) {
    float minX = x, maxX = x + width, minY = y, maxY = y + height;
    for (const Vector2 &p : points) {
        minX = minFloat(minX, p.x);
        maxX = maxFloat(maxX, p.x);
        minY = minFloat(minY, p.y);
        maxY = maxFloat(maxY, p.y);
    }
    x = minX;
    width = maxX - minX;
    y = minY;
    height = maxY - minY;
    return *this;
}

float Rectangle::getAspectRatio() const {
    // NaN makes every ordered comparison on the ratio false.
    return height == 0 ? std::numeric_limits<float>::quiet_NaN() : width / height;
}

Vector2 &Rectangle::getCenter(Vector2 &out) const {
    return out.set(x + width * 0.5f, y + height * 0.5f);
}

// Uses the present size, so set width and height first.
Rectangle &Rectangle::setCenter(float cx, float cy) {
    return setPosition(cx - width * 0.5f, cy - height * 0.5f);
}

Rectangle &Rectangle::setCenter(const Vector2 &position) {
    return setCenter(position.x, position.y);
}

// Scales to the smallest size of the same shape that covers rect, then centres it there. A 4 by 2
// rectangle around a 3 by 3 one has ratio 2 against 1 and becomes 6 by 3. Width and height must be
// non-zero, since the ratio is read from them and may divide.
Rectangle &Rectangle::fitOutside(const Rectangle &rect) {
    const float ratio = getAspectRatio();
    if (ratio > rect.getAspectRatio())
        setSize(rect.height * ratio, rect.height);
    else
        setSize(rect.width, rect.width / ratio);
    return setPosition((rect.x + rect.width * 0.5f) - width * 0.5f, (rect.y + rect.height * 0.5f) - height * 0.5f);
}

// The reversed comparison picks the largest size that fits within rect: 4 by 2 into 3 by 3 becomes
// 3 by 1.5.
Rectangle &Rectangle::fitInside(const Rectangle &rect) {
    const float ratio = getAspectRatio();
    if (ratio < rect.getAspectRatio())
        setSize(rect.height * ratio, rect.height);
    else
        setSize(rect.width, rect.width / ratio);
    // Runs after setSize because centring needs the new width and height.
    return setPosition((rect.x + rect.width * 0.5f) - width * 0.5f, (rect.y + rect.height * 0.5f) - height * 0.5f);
}

bool Rectangle::equals(const Rectangle &other) const {
    if (this == &other) return true;
    return NumberUtils::floatToRawIntBits(height) == NumberUtils::floatToRawIntBits(other.height) &&
           NumberUtils::floatToRawIntBits(width) == NumberUtils::floatToRawIntBits(other.width) &&
           NumberUtils::floatToRawIntBits(x) == NumberUtils::floatToRawIntBits(other.x) &&
           NumberUtils::floatToRawIntBits(y) == NumberUtils::floatToRawIntBits(other.y);
}

// Uses the same raw bits as equals, so equal rectangles hash alike; the order height, width, x, y
// affects the value.
int32_t Rectangle::hashCode() const {
    int32_t result = 1;
    for (float value : {height, width, x, y})
        result = wrapAdd(wrapMul(31, result), NumberUtils::floatToRawIntBits(value));
    return result;
}

std::string Rectangle::toString() const {
    return "[" + toText(x) + "," + toText(y) + "," + toText(width) + "," + toText(height) + "]";
}

// Reads the form written by toString. In "[1,2,3,4]" the commas are at 2, 4 and 6, so the last
// number is the one character at index 7.
Rectangle &Rectangle::fromString(std::string_view text) {
    constexpr auto npos = std::string_view::npos;
    const size_t s0 = text.find(',', 1);
    const size_t s1 = s0 == npos ? npos : text.find(',', s0 + 1);
    const size_t s2 = s1 == npos ? npos : text.find(',', s1 + 1);
    // Testing s2 first also keeps front and back from being called on empty text.
    if (s2 != npos && text.front() == '[' && text.back() == ']') {
        try {
            const float px = parseFloat(text.substr(1, s0 - 1));
            const float py = parseFloat(text.substr(s0 + 1, s1 - s0 - 1));
            const float w = parseFloat(text.substr(s1 + 1, s2 - s1 - 1));
            const float h = parseFloat(text.substr(s2 + 1, text.size() - 2 - s2));
            // Reached only after all four numbers have parsed, so a malformed text leaves the
            // rectangle unchanged.
            return set(px, py, w, h);
        } catch (const NumberFormatException &) {
            // Reported below as a malformed rectangle.
        }
    }
    throw VuzRuntimeException("Malformed Rectangle: " + std::string(text));
}

} // namespace vuz
