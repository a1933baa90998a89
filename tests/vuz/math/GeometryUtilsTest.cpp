/*
 * Checks the plane geometry helpers with shapes whose answers can be worked out by hand, so most
 * comparisons are exact. Polygons are flat x, y lists with an offset and a count in floats, and
 * points are returned through an output vector. The polygon tests also fix what happens to ranges
 * outside the list, to degenerate shapes and to the vertex order, which some helpers change in
 * place.
 */
#include "vuz/math/GeometryUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vuz/math/Vector2.h"
#include "vuz/utils/Exceptions.h"

using namespace vuz;

namespace {
// Shared by several tests, so the ones that change vertices work on a copy.
const std::vector<float> square = {0, 0, 1, 0, 1, 1, 0, 1}; // counter-clockwise
} // namespace

TEST(GeometryUtilsTest, Barycentric) {
    const Vector2 a(0, 0), b(4, 0), c(0, 4);
    Vector2 bary;
    // The two results are the weights of b and c: 1/4 and 2/4. The weight of a is what remains, 1
    // - 0.75 = 0.25.
    GeometryUtils::toBarycoord(Vector2(1, 2), a, b, c, bary);
    EXPECT_EQ(bary.x, 0.25f);
    EXPECT_EQ(bary.y, 0.5f);
    EXPECT_TRUE(GeometryUtils::barycoordInsideTriangle(bary));
    EXPECT_TRUE(GeometryUtils::barycoordInsideTriangle(Vector2(0.5f, 0.5f))); // on an edge
    // The weights add up to 1.25, which leaves a negative share for a.
    EXPECT_FALSE(GeometryUtils::barycoordInsideTriangle(Vector2(0.75f, 0.5f)));
    Vector2 back;
    GeometryUtils::fromBarycoord(bary, a, b, c, back);
    EXPECT_EQ(back.x, 1);
    EXPECT_EQ(back.y, 2);
    // The same weights applied to plain numbers give 2.5 + 5 + 15 = 22.5.
    EXPECT_EQ(GeometryUtils::fromBarycoord(bary, 10, 20, 30), 0.25f * 10 + 0.25f * 20 + 0.5f * 30);
}

TEST(GeometryUtilsTest, LowestPositiveRoot) {
    // The roots are 1 and 2. The next equation has no real root and gives NaN, and the one after
    // has 1 and -2, of which the negative one is passed over.
    EXPECT_EQ(GeometryUtils::lowestPositiveRoot(1, -3, 2), 1);
    EXPECT_TRUE(std::isnan(GeometryUtils::lowestPositiveRoot(1, 0, 1)));
    EXPECT_EQ(GeometryUtils::lowestPositiveRoot(1, 1, -2), 1);
    EXPECT_TRUE(std::isnan(GeometryUtils::lowestPositiveRoot(1, 3, 2))); // both roots negative
}

TEST(GeometryUtilsTest, Triangles) {
    EXPECT_TRUE(GeometryUtils::colinear(0, 0, 1, 1, 2, 2));
    EXPECT_FALSE(GeometryUtils::colinear(0, 0, 1, 1, 2, 2.01f));
    Vector2 out;
    GeometryUtils::triangleCentroid(0, 0, 3, 0, 0, 3, out);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, 1);
    try {
        // Points on one line have no circumscribed circle, so the call raises. Should it return,
        // FAIL ends the test.
        GeometryUtils::triangleCircumcenter(0, 0, 1, 0, 2, 0, out);
        FAIL() << "expected an error";
    } catch (const ArgumentException &e) {
        EXPECT_STREQ(e.what(), "Triangle points must not be colinear.");
    }
    // In a right triangle the centre is the midpoint of the longest side, here from (2, 0) to (0,
    // 2).
    GeometryUtils::triangleCircumcenter(0, 0, 2, 0, 0, 2, out);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, 1);
    // The three branches: first edge horizontal, second edge horizontal, neither.
    EXPECT_FLOAT_EQ(GeometryUtils::triangleCircumradius(0, 0, 2, 0, 0, 2), std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(GeometryUtils::triangleCircumradius(0, 2, 0, 0, 2, 0), std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(GeometryUtils::triangleCircumradius(0, 0, 1, 1, 2, 0), 1);
    EXPECT_FLOAT_EQ(GeometryUtils::triangleQuality(0, 0, 2, 0, 0, 2), 0);
    EXPECT_FLOAT_EQ(GeometryUtils::triangleQuality(1, 1, 3, 1, 1, 3), std::sqrt(2.0f) / std::sqrt(2.0f));
    EXPECT_EQ(GeometryUtils::triangleArea(0, 0, 4, 0, 0, 2), 4);
    GeometryUtils::quadrilateralCentroid(0, 0, 2, 0, 2, 2, 0, 2, out);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, 1);
}

TEST(GeometryUtilsTest, PolygonAreaCentroidAndWinding) {
    EXPECT_FALSE(GeometryUtils::isClockwise(square, 0, 8));
    EXPECT_TRUE(GeometryUtils::isCCW(square, 0, 8));
    EXPECT_EQ(GeometryUtils::polygonArea(square, 0, 8), 1);
    Vector2 c;
    GeometryUtils::polygonCentroid(square, 0, 8, c);
    EXPECT_EQ(c.x, 0.5f);
    EXPECT_EQ(c.y, 0.5f);
    try {
        // Four floats are only two pairs, one short of a polygon.
        GeometryUtils::polygonCentroid(square, 0, 4, c);
        FAIL() << "expected an error";
    } catch (const ArgumentException &e) {
        EXPECT_STREQ(e.what(), "A polygon must have 3 or more coordinate pairs.");
    }
    const std::vector<float> line = {0, 0, 1, 0, 2, 0};
    // Starting from (9, 9) proves that the zeros are written. A polygon without area gets (0, 0),
    // not the mean of its points, which would be (1, 0).
    GeometryUtils::polygonCentroid(line, 0, 6, c.set(9, 9));
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_TRUE(GeometryUtils::isCCW(line, 0, 6)); // zero area counts as counter-clockwise
    // A single pair gives false instead of an error.
    EXPECT_FALSE(GeometryUtils::isClockwise(square, 0, 2));
    // 4 + 8 = 12 goes past the 8 floats.
    EXPECT_THROW(GeometryUtils::polygonArea(square, 4, 8), IndexException);
}

TEST(GeometryUtilsTest, ReverseAndEnsureWinding) {
    std::vector<float> values = {9, 9, 1, 2, 3, 4, 5, 6};
    // Whole pairs swap places, so each x stays ahead of its y, and the pair before the offset is
    // left alone.
    GeometryUtils::reverseVertices(values, 2, 6);
    EXPECT_EQ(values, (std::vector<float>{9, 9, 5, 6, 3, 4, 1, 2}));
    EXPECT_THROW(GeometryUtils::reverseVertices(values, 4, 6), IndexException);
    std::vector<float> polygon = square;
    GeometryUtils::ensureCCW(polygon);
    EXPECT_EQ(polygon, square);
    // Changing the winding reverses the pairs, so the last vertex (0, 1) comes first. Reversing
    // again further down restores the original list.
    GeometryUtils::ensureClockwise(polygon);
    EXPECT_EQ(polygon, (std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(GeometryUtils::isClockwise(polygon, 0, 8));
    GeometryUtils::ensureCCW(polygon, 0, 8);
    EXPECT_EQ(polygon, square);
}
