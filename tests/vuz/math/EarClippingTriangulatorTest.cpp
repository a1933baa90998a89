/*
 * Triangulates small polygons given as flat x, y lists and compares the exact index lists that
 * come back, order included. The result is the triangulator's own list, so it has to be read or
 * copied before the next call on the same object. Further tests cover ranges that leave the array
 * and the sign that tells clockwise from counter-clockwise.
 */
#include "vuz/math/EarClippingTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/FloatArray.h"
#include "vuz/utils/ShortArray.h"

using namespace vuz;

namespace {
// Copies just the first size entries, since items may hold more than that, and the copy survives
// the next triangulation.
std::vector<int16_t> result(const ShortArray &triangles) {
    return std::vector<int16_t>(triangles.items.begin(), triangles.items.begin() + triangles.size);
}
} // namespace

TEST(EarClippingTriangulatorTest, ReferenceTriangulations) {
    struct Case {
        const char *what;
        std::vector<float> vertices;
        // Both count floats, not vertices: offset 2 with count 8 skips one pair and reads four
        // vertices. The resulting indices still count from the start of the array, hence 1 to 4 in
        // that case.
        int32_t offset, count;
        std::vector<int16_t> triangles;
    } cases[] = {
        {"square, counter-clockwise", {0, 0, 1, 0, 1, 1, 0, 1}, 0, 8, {0, 3, 2, 2, 1, 0}},
        {"square, clockwise", {0, 0, 0, 1, 1, 1, 1, 0}, 0, 8, {3, 0, 1, 1, 2, 3}},
        {"L-shape", {0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2}, 0, 12, {0, 5, 4, 0, 4, 3, 0, 3, 2, 2, 1, 0}},
        {"triangle", {0, 0, 1, 0, 0, 1}, 0, 6, {2, 1, 0}},
        {"two vertices", {0, 0, 1, 0}, 0, 4, {}},
        {"no vertices", {}, 0, 0, {}},
        {"square after one pair", {7, 7, 0, 0, 1, 0, 1, 1, 0, 1}, 2, 8, {1, 4, 3, 3, 2, 1}},
        {"collinear", {0, 0, 1, 0, 2, 0, 3, 0}, 0, 8, {0, 3, 2, 2, 1, 0}},
    };
    // Shared by the cases, so leftovers of a larger polygon would show up in a smaller one.
    EarClippingTriangulator triangulator;
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(result(triangulator.computeTriangles(c.vertices, c.offset, c.count)), c.triangles);
    }
}

TEST(EarClippingTriangulatorTest, ReusesItsOwnListAndReadsFloatArrays) {
    EarClippingTriangulator triangulator;
    const std::vector<float> square = {0, 0, 1, 0, 1, 1, 0, 1};
    ShortArray &first = triangulator.computeTriangles(square);
    FloatArray points;
    points.addAll(std::span<const float>(std::vector<float>{0, 0, 1, 0, 0, 1}));
    ShortArray &second = triangulator.computeTriangles(points);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(result(second), (std::vector<int16_t>{2, 1, 0}));
}

TEST(EarClippingTriangulatorTest, RangeOutsideTheArrayRaises) {
    EarClippingTriangulator triangulator;
    const std::vector<float> square = {0, 0, 1, 0, 1, 1, 0, 1};
    // 2 + 8 = 10 runs past the 8 floats. In the next call the end, -2 + 4 = 2, would fit but the
    // start does not.
    EXPECT_THROW(triangulator.computeTriangles(square, 2, 8), IndexException);
    EXPECT_THROW(triangulator.computeTriangles(square, -2, 4), IndexException);
    EXPECT_EQ(result(triangulator.computeTriangles(square)), (std::vector<int16_t>{0, 3, 2, 2, 1, 0}));
}

TEST(EarClippingTriangulatorTest, SpannedAreaSign) {
    EXPECT_EQ(EarClippingTriangulator::computeSpannedAreaSign(0, 0, 0, 1, 1, 0), 1); // clockwise
    EXPECT_EQ(EarClippingTriangulator::computeSpannedAreaSign(0, 0, 1, 0, 0, 1), -1);
    EXPECT_EQ(EarClippingTriangulator::computeSpannedAreaSign(0, 0, 1, 1, 2, 2), 0);
    // A NaN coordinate gives 0, the same answer as collinear points.
    EXPECT_EQ(EarClippingTriangulator::computeSpannedAreaSign(NAN, 0, 1, 1, 2, 2), 0);
}
