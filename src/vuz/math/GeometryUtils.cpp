/*
 * Stateless 2D geometry in single precision: points and triangles go in as plain values, and
 * vector results are written to a caller's reference that is also returned. Polygons are flat runs
 * of x, y floats chosen by an offset and a count, both in floats. One edge sum, signedArea, feeds
 * both the polygon area and the winding test, and the winding test decides whether the ensure
 * methods reverse the vertices in place. Reads of polygon data in the area and centroid loops go
 * through the checked helper at, while the reversal checks its whole range once, up front.
 */
#include "vuz/math/GeometryUtils.h"

#include <cmath>
#include <limits>
#include <utility>

#include "vuz/math/ArrayBounds.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Vector2.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Reads one float, raising the index error for a position outside the array.
float at(std::span<const float> array, int64_t index) {
    // Tested while still signed: cast to size_t first, an index of -2 would turn into a huge
    // positive one.
    if (index < 0 || index >= static_cast<int64_t>(array.size())) ArrayBounds::outOfBounds(index, array.size());
    return array[static_cast<size_t>(index)];
}

} // namespace

// Solves p - a = x * (b - a) + y * (c - a) by Cramer's rule on dot products. With a (0,0), b
// (4,0), c (0,4) and p (1,2): d00 and d11 are 16, d01 is 0, d20 is 4, d21 is 8 and denom is 256,
// giving (0.25, 0.5). The corners must not be colinear, since denom is then zero.
Vector2 &GeometryUtils::toBarycoord(const Vector2 &p, const Vector2 &a, const Vector2 &b, const Vector2 &c,
                                    Vector2 &out) {
    const Vector2 v0 = Vector2(b).sub(a);
    const Vector2 v1 = Vector2(c).sub(a);
    const Vector2 v2 = Vector2(p).sub(a);
    const float d00 = v0.dot(v0);
    const float d01 = v0.dot(v1);
    const float d11 = v1.dot(v1);
    const float d20 = v2.dot(v0);
    const float d21 = v2.dot(v1);
    const float denom = d00 * d11 - d01 * d01;
    out.x = (d11 * d20 - d01 * d21) / denom;
    out.y = (d00 * d21 - d01 * d20) / denom;
    return out;
}

bool GeometryUtils::barycoordInsideTriangle(const Vector2 &barycentric) {
    // The weight of a is 1 - x - y, so the sum test is the check that this third weight is not
    // negative.
    return barycentric.x >= 0 && barycentric.y >= 0 && barycentric.x + barycentric.y <= 1;
}

Vector2 &GeometryUtils::fromBarycoord(const Vector2 &barycentric, const Vector2 &a, const Vector2 &b, const Vector2 &c,
                                      Vector2 &out) {
    const float u = (1 - barycentric.x) - barycentric.y;
    out.x = (a.x * u + b.x * barycentric.x) + c.x * barycentric.y;
    out.y = (a.y * u + b.y * barycentric.x) + c.y * barycentric.y;
    return out;
}

float GeometryUtils::fromBarycoord(const Vector2 &barycentric, float a, float b, float c) {
    const float u = (1 - barycentric.x) - barycentric.y;
    return (u * a + barycentric.x * b) + barycentric.y * c;
}

// Quadratic formula; a must be nonzero because the roots are divided by 2a. For 1, -3, 2 the
// discriminant is 1 and the roots are 1 and 2, so 1 is returned. A root of exactly zero does not
// count as positive.
float GeometryUtils::lowestPositiveRoot(float a, float b, float c) {
    const float det = b * b - (4 * a) * c;
    if (det < 0) return NaN;
    const float sqrtD = std::sqrt(det);
    const float invA = 1 / (a + a);
    float r1 = invA * (-b - sqrtD);
    float r2 = invA * (sqrtD - b);
    // A negative a makes invA negative and puts the larger root first, so the order is restored
    // before the smaller one is tried.
    if (r1 > r2) std::swap(r1, r2);
    if (r1 > 0) return r1;
    if (r2 > 0) return r2;
    return NaN;
}

// Compares the cross product of two consecutive edges, which is twice the triangle's area, with a
// fixed tolerance. The test therefore depends on scale: a small enough triangle counts as colinear
// whatever its shape.
bool GeometryUtils::colinear(float x1, float y1, float x2, float y2, float x3, float y3) {
    const float dx21 = x2 - x1, dy21 = y2 - y1;
    const float dx32 = x3 - x2, dy32 = y3 - y2;
    return std::fabs(dy21 * dx32 - dx21 * dy32) < MathUtils::FLOAT_ROUNDING_ERROR;
}

Vector2 &GeometryUtils::triangleCentroid(float x1, float y1, float x2, float y2, float x3, float y3,
                                         Vector2 &centroid) {
    centroid.x = ((x1 + x2) + x3) / 3;
    centroid.y = ((y1 + y2) + y3) / 3;
    return centroid;
}

// Finds the point equally far from all three corners from their squared distances to the origin.
// For (0,0), (4,0), (0,2) the doubled det is -16 and the squares are 0, 16 and 4, which gives (2,
// 1).
Vector2 &GeometryUtils::triangleCircumcenter(float x1, float y1, float x2, float y2, float x3, float y3,
                                             Vector2 &circumcenter) {
    const float dx21 = x2 - x1, dy21 = y2 - y1;
    const float dx32 = x3 - x2, dy32 = y3 - y2;
    float det = dx32 * dy21 - dx21 * dy32;
    if (std::fabs(det) < MathUtils::FLOAT_ROUNDING_ERROR)
        throw ArgumentException("Triangle points must not be colinear.");
    // Doubled after the check, so that the tolerance applies to the same quantity that colinear
    // tests.
    det = det + det;
    const float sqr1 = x1 * x1 + y1 * y1, sqr2 = x2 * x2 + y2 * y2, sqr3 = x3 * x3 + y3 * y3;
    circumcenter.x = ((sqr1 * dy32 + sqr2 * (y1 - y3)) + sqr3 * dy21) / det;
    circumcenter.y = -((sqr1 * dx32 + sqr2 * (x1 - x3)) + sqr3 * dx21) / det;
    return circumcenter;
}

// Intersects the perpendicular bisectors of edges 1-2 and 2-3, then measures the distance from the
// first corner. For (0,0), (4,0), (0,3) the first edge is horizontal, so cx is 2, cy is 1.5 and
// the radius is 2.5.
float GeometryUtils::triangleCircumradius(float x1, float y1, float x2, float y2, float x3, float y3) {
    const float tolerance = MathUtils::FLOAT_ROUNDING_ERROR;
    const float mx1 = (x1 + x2) * 0.5f, my1 = (y1 + y2) * 0.5f;
    const float mx2 = (x2 + x3) * 0.5f, my2 = (y2 + y3) * 0.5f;
    const float m1 = -(x2 - x1) / (y2 - y1);
    const float m2 = -(x3 - x2) / (y3 - y2);
    float cx, cy;
    // A horizontal edge has a vertical bisector, whose slope is a division by almost zero. Its x
    // is then simply the edge's midpoint, and y comes from the other bisector, so the unusable
    // slope stays out of the result.
    if (std::fabs(y2 - y1) < tolerance) {
        cx = mx1;
        cy = my2 - ((x3 - x2) / (y3 - y2)) * (cx - mx2);
    } else if (std::fabs(y3 - y2) < tolerance) {
        cx = mx2;
        cy = my1 + m1 * (cx - mx1);
    } else {
        cx = ((my2 + (m1 * mx1 - m2 * mx2)) - my1) / (m1 - m2);
        cy = m1 * (cx - mx1) + my1;
    }
    const float dx = x1 - cx, dy = y1 - cy;
    return std::sqrt(dx * dx + dy * dy);
}

float GeometryUtils::triangleQuality(float x1, float y1, float x2, float y2, float x3, float y3) {
    const float length1 = std::sqrt(x1 * x1 + y1 * y1);
    const float length2 = std::sqrt(x2 * x2 + y2 * y2);
    const float length3 = std::sqrt(x3 * x3 + y3 * y3);
    return minFloat(length1, minFloat(length2, length3)) / triangleCircumradius(x1, y1, x2, y2, x3, y3);
}

float GeometryUtils::triangleArea(float x1, float y1, float x2, float y2, float x3, float y3) {
    // Half the absolute cross product, so the winding of the corners does not matter: (0,0),
    // (4,0), (0,3) gives 12 * 0.5 = 6.
    return std::fabs((y2 - y1) * (x1 - x3) - (x1 - x2) * (y3 - y1)) * 0.5f;
}

// Splits the shape along the diagonal from corner 1 to corner 3 and takes the midpoint between the
// centroids of the two triangles, each with the same weight whatever its area.
Vector2 &GeometryUtils::quadrilateralCentroid(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                              float y4, Vector2 &centroid) {
    const float avgX1 = ((x1 + x2) + x3) / 3;
    const float avgY1 = ((y1 + y2) + y3) / 3;
    const float avgX2 = ((x1 + x4) + x3) / 3;
    const float avgY2 = ((y1 + y4) + y3) / 3;
    centroid.x = avgX1 - (avgX1 - avgX2) * 0.5f;
    centroid.y = avgY1 - (avgY1 - avgY2) * 0.5f;
    return centroid;
}

// Sums the cross products of the edges, which is twice the area; polygonArea does the halving,
// while isClockwise needs just the sign. The unit square 0,0, 1,0, 1,1, 0,1 adds 0, 0, 1 and 1 to
// give 2.
float GeometryUtils::signedArea(std::span<const float> polygon, int32_t offset, int32_t count) {
    // Index of the last x, computed in 64 bits so that offset + count cannot overflow. Starting
    // from the last vertex makes the first step cover the closing edge.
    const int64_t last = static_cast<int64_t>(offset) + count - 2;
    float x1 = at(polygon, last), y1 = at(polygon, last + 1);
    float area = 0;
    for (int64_t i = offset; i <= last; i += 2) {
        const float x2 = at(polygon, i), y2 = at(polygon, i + 1);
        area = area + (y2 * x1 - x2 * y1);
        x1 = x2;
        y1 = y2;
    }
    return area;
}

float GeometryUtils::polygonArea(std::span<const float> polygon, int32_t offset, int32_t count) {
    return signedArea(polygon, offset, count) * 0.5f;
}

// Weights the endpoint sum of each edge by the edge's cross product and divides by six times the
// signed area. The sign cancels, so both windings give the same point. For the unit square x sums
// to 2 + 1 = 3 and the area is 1, so x is 3 / 6 = 0.5.
Vector2 &GeometryUtils::polygonCentroid(std::span<const float> polygon, int32_t offset, int32_t count,
                                        Vector2 &centroid) {
    if (count < 6) throw ArgumentException("A polygon must have 3 or more coordinate pairs.");
    const int64_t last = static_cast<int64_t>(offset) + count - 2;
    float x1 = at(polygon, last), y1 = at(polygon, last + 1);
    float area = 0, x = 0, y = 0;
    for (int64_t i = offset; i <= last; i += 2) {
        const float x2 = at(polygon, i), y2 = at(polygon, i + 1);
        const float a = y2 * x1 - x2 * y1;
        area = area + a;
        x = x + (x1 + x2) * a;
        y = y + (y1 + y2) * a;
        x1 = x2;
        y1 = y2;
    }
    // Zero area, as when all vertices coincide, would divide by zero, so the origin is returned
    // instead.
    if (area == 0) return centroid.set(0, 0);
    area = area * 0.5f;
    return centroid.set(x / (area * 6), y / (area * 6));
}

bool GeometryUtils::isClockwise(std::span<const float> polygon, int32_t offset, int32_t count) {
    // Returns before signedArea would read a vertex that an empty range does not have. Zero area
    // also yields false, so a degenerate polygon is left alone by ensureCCW but reversed by
    // ensureClockwise.
    if (count < 3) return false;
    return signedArea(polygon, offset, count) < 0;
}

// Swaps whole x, y pairs from both ends inwards, so 1,2,3,4,5,6 becomes 5,6,3,4,1,2. With an odd
// count the last float stays where it is.
void GeometryUtils::reverseVertices(std::span<float> polygon, int32_t offset, int32_t count) {
    // Needed before the loop because indexing a span does no checking of its own; the sum is
    // widened so that it cannot wrap past the test.
    if (offset < 0 || count < 0 || static_cast<int64_t>(offset) + count > static_cast<int64_t>(polygon.size()))
        throw IndexException("Range [" + toText(offset) + ", " + toText(offset) + " + " + toText(count) +
                             ") out of bounds for length " + toText(static_cast<int64_t>(polygon.size())));
    const int32_t pairs = count / 2;
    for (int32_t i = 0, j = pairs - 1; i < j; i++, j--) {
        std::swap(polygon[offset + 2 * i], polygon[offset + 2 * j]);
        std::swap(polygon[offset + 2 * i + 1], polygon[offset + 2 * j + 1]);
    }
}

void GeometryUtils::ensureCCW(std::span<float> polygon) {
    ensureCCW(polygon, 0, static_cast<int32_t>(polygon.size()));
}

void GeometryUtils::ensureCCW(std::span<float> polygon, int32_t offset, int32_t count) {
    if (isClockwise(polygon, offset, count)) reverseVertices(polygon, offset, count);
}

void GeometryUtils::ensureClockwise(std::span<float> polygon) {
    ensureClockwise(polygon, 0, static_cast<int32_t>(polygon.size()));
}

void GeometryUtils::ensureClockwise(std::span<float> polygon, int32_t offset, int32_t count) {
    if (!isClockwise(polygon, offset, count)) reverseVertices(polygon, offset, count);
}

} // namespace vuz
