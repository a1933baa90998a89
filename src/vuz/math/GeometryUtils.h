#pragma once
// Static 2D geometry: barycentric coordinates, triangle measures, and area, centroid and winding of
// polygons held as flat x, y arrays (offsets and counts in floats).

#include <cstdint>
#include <span>

namespace vuz {

class Vector2;

class GeometryUtils {
public:
    GeometryUtils() = delete;

    // out.x is the weight of b, out.y that of c.
    static Vector2 &toBarycoord(const Vector2 &p, const Vector2 &a, const Vector2 &b, const Vector2 &c, Vector2 &out);
    // Edges inclusive.
    static bool barycoordInsideTriangle(const Vector2 &barycentric);
    static Vector2 &fromBarycoord(const Vector2 &barycentric, const Vector2 &a, const Vector2 &b, const Vector2 &c,
                                  Vector2 &out);
    static float fromBarycoord(const Vector2 &barycentric, float a, float b, float c);
    // The smallest positive root of a*x^2 + b*x + c, or NaN.
    static float lowestPositiveRoot(float a, float b, float c);

    static bool colinear(float x1, float y1, float x2, float y2, float x3, float y3);
    static Vector2 &triangleCentroid(float x1, float y1, float x2, float y2, float x3, float y3, Vector2 &centroid);
    // Raises ArgumentException "Triangle points must not be colinear.".
    static Vector2 &triangleCircumcenter(float x1, float y1, float x2, float y2, float x3, float y3,
                                         Vector2 &circumcenter);
    static float triangleCircumradius(float x1, float y1, float x2, float y2, float x3, float y3);
    static float triangleQuality(float x1, float y1, float x2, float y2, float x3, float y3);
    static float triangleArea(float x1, float y1, float x2, float y2, float x3, float y3);
    static Vector2 &quadrilateralCentroid(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                          float y4, Vector2 &centroid);

    // Positive for counter-clockwise polygons.
    static float polygonArea(std::span<const float> polygon, int32_t offset, int32_t count);
    // Raises ArgumentException "A polygon must have 3 or more coordinate pairs." below six floats.
    static Vector2 &polygonCentroid(std::span<const float> polygon, int32_t offset, int32_t count, Vector2 &centroid);
    // Clockwise means a negative signed area, as with y up; fewer than three floats are not clockwise.
    static bool isClockwise(std::span<const float> polygon, int32_t offset, int32_t count);
    static bool isCCW(std::span<const float> polygon, int32_t offset, int32_t count) {
        return !isClockwise(polygon, offset, count);
    }
    static void reverseVertices(std::span<float> polygon, int32_t offset, int32_t count);
    static void ensureCCW(std::span<float> polygon);
    static void ensureCCW(std::span<float> polygon, int32_t offset, int32_t count);
    static void ensureClockwise(std::span<float> polygon);
    static void ensureClockwise(std::span<float> polygon, int32_t offset, int32_t count);

private:
    static float signedArea(std::span<const float> polygon, int32_t offset, int32_t count);
};

} // namespace vuz
