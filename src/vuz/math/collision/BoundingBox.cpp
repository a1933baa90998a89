/*
 * Keeps a box's corners ordered and its centre and size in step with them. Growing a box works out
 * the new corners and ends in the two-corner set, which sorts them and calls update; inf writes
 * its inverted corners directly instead. Fitting a box anew, around points or after a transform,
 * starts from inf and extends from there. The transforming operations share one scratch vector, so
 * they must not run at the same time on several threads.
 */
#include "vuz/math/collision/BoundingBox.h"

#include <cmath>
#include <limits>

#include "vuz/math/Matrix4.h"

namespace vuz {

namespace {
// Scratch point of the transforming operations, shared by the whole process.
Vector3 &tmpVector() {
    // Created on first use. Its content lasts only until the next transforming call, so no caller
    // may keep the reference.
    static Vector3 v;
    return v;
}
} // namespace

BoundingBox::BoundingBox() {
    clr();
}

BoundingBox::BoundingBox(const Vector3 &minimum, const Vector3 &maximum) {
    set(minimum, maximum);
}

BoundingBox &BoundingBox::set(const BoundingBox &bounds) {
    return set(bounds.min, bounds.max);
}

// Sorts each axis by itself: (3, 0, 5) and (1, 2, 4) give min (1, 0, 4) and max (3, 2, 5).
BoundingBox &BoundingBox::set(const Vector3 &minimum, const Vector3 &maximum) {
    // Read both corners first: either may be this box's own min or max.
    float minX = lesser(minimum.x, maximum.x), minY = lesser(minimum.y, maximum.y), minZ = lesser(minimum.z, maximum.z);
    float maxX = greater(minimum.x, maximum.x), maxY = greater(minimum.y, maximum.y),
          maxZ = greater(minimum.z, maximum.z);
    min.set(minX, minY, minZ);
    max.set(maxX, maxY, maxZ);
    update();
    return *this;
}

// For min (1, 0, 4) and max (3, 2, 5) the centre is (2, 1, 4.5) and the size (2, 2, 1). Code that
// writes min or max directly must call this afterwards, because intersects reads only the derived
// values once the box has passed as valid.
void BoundingBox::update() {
    cnt.set(min).add(max).scl(0.5f);
    dim.set(max).sub(min);
}

BoundingBox &BoundingBox::set(std::span<const Vector3> points) {
    // Drops the old extent, so the first point becomes both corners. The points must not be this
    // box's own vectors, which are overwritten here before being read.
    inf();
    for (const Vector3 &point : points)
        ext(point);
    return *this;
}

BoundingBox &BoundingBox::inf() {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    min.set(infinity, infinity, infinity);
    max.set(-infinity, -infinity, -infinity);
    // Set by hand, since update would add +infinity to -infinity and get a NaN centre.
    cnt.set(0, 0, 0);
    dim.set(0, 0, 0);
    return *this;
}

BoundingBox &BoundingBox::ext(const Vector3 &point) {
    return ext(point.x, point.y, point.z);
}

BoundingBox &BoundingBox::ext(float x, float y, float z) {
    return set(Vector3(lesser(min.x, x), lesser(min.y, y), lesser(min.z, z)),
               Vector3(greater(max.x, x), greater(max.y, y), greater(max.z, z)));
}

// Unlike inf, this leaves a valid box that holds the origin, and later growth keeps it: ext(5, 5,
// 5) then gives (0, 0, 0) to (5, 5, 5).
BoundingBox &BoundingBox::clr() {
    return set(Vector3(0, 0, 0), Vector3(0, 0, 0));
}

// A box of zero size passes; the inverted box of inf fails, and so does a NaN corner.
bool BoundingBox::isValid() const {
    return min.x <= max.x && min.y <= max.y && min.z <= max.z;
}

BoundingBox &BoundingBox::ext(const BoundingBox &aBounds) {
    return set(Vector3(lesser(min.x, aBounds.min.x), lesser(min.y, aBounds.min.y), lesser(min.z, aBounds.min.z)),
               Vector3(greater(max.x, aBounds.max.x), greater(max.y, aBounds.max.y), greater(max.z, aBounds.max.z)));
}

BoundingBox &BoundingBox::ext(const Vector3 &center, float radius) {
    return set(
        Vector3(lesser(min.x, center.x - radius), lesser(min.y, center.y - radius), lesser(min.z, center.z - radius)),
        Vector3(greater(max.x, center.x + radius), greater(max.y, center.y + radius),
                greater(max.z, center.z + radius)));
}

BoundingBox &BoundingBox::extByCorners(float x0, float y0, float z0, float x1, float y1, float z1,
                                       const Matrix4 &transform) {
    // All eight corners are needed, since a rotation can carry any of them to an extreme. One
    // scratch vector serves them in turn because ext takes the coordinates out before the next is
    // set.
    Vector3 &t = tmpVector();
    ext(t.set(x0, y0, z0).mul(transform));
    ext(t.set(x0, y0, z1).mul(transform));
    ext(t.set(x0, y1, z0).mul(transform));
    ext(t.set(x0, y1, z1).mul(transform));
    ext(t.set(x1, y0, z0).mul(transform));
    ext(t.set(x1, y0, z1).mul(transform));
    ext(t.set(x1, y1, z0).mul(transform));
    ext(t.set(x1, y1, z1).mul(transform));
    return *this;
}

BoundingBox &BoundingBox::ext(const BoundingBox &bounds, const Matrix4 &transform) {
    // The corners are read first, in case the other box is this one.
    return extByCorners(bounds.min.x, bounds.min.y, bounds.min.z, bounds.max.x, bounds.max.y, bounds.max.z, transform);
}

BoundingBox &BoundingBox::mul(const Matrix4 &transform) {
    // Saved before inf wipes them. Repeated transforms can loosen the fit: a box from -1 to 1 in x
    // and y turned 45 degrees about z reaches about 1.414, and turning that box back reaches 2,
    // not 1.
    float x0 = min.x, y0 = min.y, z0 = min.z, x1 = max.x, y1 = max.y, z1 = max.z;
    inf();
    return extByCorners(x0, y0, z0, x1, y1, z1, transform);
}

bool BoundingBox::contains(const BoundingBox &b) const {
    return !isValid() || (min.x <= b.min.x && min.y <= b.min.y && min.z <= b.min.z && max.x >= b.max.x &&
                          max.y >= b.max.y && max.z >= b.max.z);
}

// Touching counts as overlap: spans 0 to 2 and 2 to 4 have centres 2 apart and half sizes adding
// up to 2.
bool BoundingBox::intersects(const BoundingBox &b) const {
    if (!isValid()) return false;
    // Centre distance against the sum of the half sizes, axis by axis.
    float lx = std::fabs(cnt.x - b.cnt.x);
    float sumx = (dim.x * 0.5f) + (b.dim.x * 0.5f);
    if (lx > sumx) return false;
    float ly = std::fabs(cnt.y - b.cnt.y);
    float sumy = (dim.y * 0.5f) + (b.dim.y * 0.5f);
    if (ly > sumy) return false;
    float lz = std::fabs(cnt.z - b.cnt.z);
    float sumz = (dim.z * 0.5f) + (b.dim.z * 0.5f);
    return lz <= sumz;
}

bool BoundingBox::contains(const Vector3 &v) const {
    // Points on a face are inside. The empty box holds no point, its min being +infinity.
    return min.x <= v.x && max.x >= v.x && min.y <= v.y && max.y >= v.y && min.z <= v.z && max.z >= v.z;
}

std::string BoundingBox::toString() const {
    return "[" + min.toString() + "|" + max.toString() + "]";
}

} // namespace vuz
