/*
 * Checks rectangles and circles mainly at their limits: touching edges, zero sizes, NaN and signed
 * zero. Containment of a point includes the border, while overlap needs more than a shared edge or
 * rim. The two shapes differ in equality: rectangles tell 0.0 from -0.0, circles do not, and each
 * hash must agree with its own rule. Parsing either sets the whole rectangle or raises an error
 * and leaves it as it was.
 */
#include "vuz/math/Rectangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/ValuePrinters.h"
#include "vuz/math/Circle.h"
#include "vuz/math/Vector2.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;
using vuz::test::EqualsValue;

namespace {
// Compares exactly, with no tolerance, so the inputs are chosen to give exact floats. NaN never
// equals itself and has to be checked with isnan instead.
void expectRect(const Rectangle &r, float x, float y, float width, float height) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, width);
    EXPECT_EQ(r.height, height);
}
} // namespace

TEST(RectangleTest, ContainsAndOverlaps) {
    const Rectangle r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(10, 10));
    EXPECT_TRUE(r.contains(Vector2(0, 0)));
    EXPECT_FALSE(r.contains(10.001f, 5));
    EXPECT_FALSE(r.contains(NAN, 5));
    // A rectangle inside another must keep clear of all edges, so a rectangle does not contain
    // itself, although it contains its own corner points.
    EXPECT_FALSE(r.contains(r));
    EXPECT_TRUE(r.contains(Rectangle(1, 1, 8, 8)));
    EXPECT_FALSE(r.contains(Rectangle(0, 1, 8, 8))); // shares the left edge
    EXPECT_FALSE(r.overlaps(Rectangle(10, 0, 5, 5)));
    EXPECT_TRUE(r.overlaps(Rectangle(9.5f, 0, 5, 5)));
    EXPECT_TRUE(r.contains(Circle(5, 5, 5))); // touching all four edges
    EXPECT_FALSE(r.contains(Circle(5, 5, 5.01f)));
}

TEST(RectangleTest, Merge) {
    expectRect(Rectangle(0, 0, 1, 1).merge(Rectangle(2, 3, 1, 1)), 0, 0, 3, 4);
    // The point (5, -1) stretches x to 0..5 and y to -1..1, hence width 5 and height 2.
    expectRect(Rectangle(0, 0, 1, 1).merge(5, -1), 0, -1, 5, 2);
    const std::vector<Vector2> points = {{-1, 2}, {3, 0.5f}};
    expectRect(Rectangle(0, 0, 1, 1).merge(points), -1, 0, 4, 2);
    expectRect(Rectangle(0, 0, 1, 1).merge(std::span<const Vector2>()), 0, 0, 1, 1);
    EXPECT_TRUE(std::isnan(Rectangle(0, 0, 1, 1).merge(NAN, 0).x)); // NaN wins the minimum
}

TEST(RectangleTest, RatiosCentresAndFitting) {
    EXPECT_TRUE(std::isnan(Rectangle(0, 0, 5, 0).getAspectRatio()));
    EXPECT_EQ(Rectangle(0, 0, 4, 2).getAspectRatio(), 2);
    // Both calls keep the 2:1 ratio and centre the result on the target. Covering 10x10 is decided
    // by the height, giving 20x10 at x = 5 - 10 = -5; fitting within it is decided by the width,
    // giving 10x5 at y = 5 - 2.5 = 2.5.
    expectRect(Rectangle(0, 0, 2, 1).fitOutside(Rectangle(0, 0, 10, 10)), -5, 0, 20, 10);
    expectRect(Rectangle(0, 0, 2, 1).fitInside(Rectangle(0, 0, 10, 10)), 0, 2.5f, 10, 5);
    // A NaN ratio takes the width branch.
    Rectangle flat(0, 0, 5, 0);
    flat.fitInside(Rectangle(0, 0, 10, 10));
    EXPECT_EQ(flat.width, 10);
    // The height is the new width divided by the ratio, so it turns NaN; scaling the old height of
    // 0 would have given 0.
    EXPECT_TRUE(std::isnan(flat.height));
    Vector2 centre;
    EXPECT_EQ(&Rectangle(1, 1, 4, 2).getCenter(centre), &centre);
    EXPECT_EQ(centre.x, 3);
    EXPECT_EQ(centre.y, 2);
    expectRect(Rectangle(0, 0, 4, 2).setCenter(Vector2(0, 0)), -2, -1, 4, 2);
    EXPECT_EQ(Rectangle(0, 0, 4, 2).area(), 8);
    EXPECT_EQ(Rectangle(0, 0, 4, 2).perimeter(), 12);
}

TEST(RectangleTest, EqualityHashAndText) {
    EXPECT_THAT(Rectangle(0.0f, 0, 1, 1), testing::Not(EqualsValue(Rectangle(-0.0f, 0, 1, 1))));
    EXPECT_THAT(Rectangle(1, 2, 3, 4), EqualsValue(Rectangle(1, 2, 3, 4)));
    // 31-based over height, width, x, y.
    const uint32_t expected = ((((31u + 0x40800000u) * 31u + 0x40400000u) * 31u + 0x3F800000u) * 31u) + 0x40000000u;
    // The sum is built in unsigned arithmetic because it must wrap, and signed overflow is
    // undefined in C++.
    EXPECT_EQ(Rectangle(1, 2, 3, 4).hashCode(), static_cast<int32_t>(expected));
    EXPECT_EQ(Rectangle(1, 2, 3, 4.5f).toString(), "[1.0,2.0,3.0,4.5]");
    EXPECT_EQ(&Rectangle::tmp(), &Rectangle::tmp());
    // The two shared rectangles must be separate objects, so that a caller can hold values in both
    // at once.
    EXPECT_NE(&Rectangle::tmp(), &Rectangle::tmp2());
}

TEST(RectangleTest, FromString) {
    Rectangle r;
    expectRect(r.fromString("[1,2,3,4]"), 1, 2, 3, 4);
    for (const char *bad : {"[1,2,3]", "(1,2,3,4)", "[1,2,3,x]", "[1,2,3,4", "", "[,,,]"}) {
        SCOPED_TRACE(bad);
        try {
            r.fromString(bad);
            FAIL() << "expected an error";
        } catch (const VuzRuntimeException &e) {
            EXPECT_EQ(std::string(e.what()), std::string("Malformed Rectangle: ") + bad);
        }
        // The values from the successful parse above must survive each failure, including
        // "[1,2,3,x]", where three numbers are readable before the bad one.
        expectRect(r, 1, 2, 3, 4);
    }
}

TEST(CircleTest, ContainsAndOverlaps) {
    const Circle c(0, 0, 1);
    EXPECT_TRUE(c.contains(1, 0));
    EXPECT_FALSE(c.contains(1.001f, 0));
    EXPECT_FALSE(c.contains(NAN, 0));
    EXPECT_FALSE(c.overlaps(Circle(2, 0, 1)));
    EXPECT_TRUE(c.overlaps(Circle(1.9f, 0, 1)));
    // The centres are 0.5 apart and the radii differ by 0.5, so the inner circle touches the rim
    // and still counts as contained. At 0.6 it sticks out.
    EXPECT_TRUE(c.contains(Circle(0.5f, 0, 0.5f)));
    EXPECT_FALSE(c.contains(Circle(0.6f, 0, 0.5f)));
    EXPECT_FALSE(c.contains(Circle(0, 0, 2)));
    // Distance and radius difference are both 0, which the touching rule alone would accept; two
    // circles of radius 0 must still give false.
    EXPECT_FALSE(Circle(0, 0, 0).contains(Circle(0, 0, 0)));
}

TEST(CircleTest, ConstructionMeasuresAndIdentity) {
    // The second vector is a point on the rim: (4, 5) - (1, 1) is (3, 4), whose length 5 becomes
    // the radius.
    const Circle fromEdge(Vector2(1, 1), Vector2(4, 5));
    EXPECT_EQ(fromEdge.radius, 5);
    Circle c;
    c.set(Vector2(2, 3), 4);
    EXPECT_EQ(c.x, 2);
    EXPECT_EQ(c.radius, 4);
    EXPECT_EQ(Circle(0, 0, 1).circumference(), 6.2831855f);
    EXPECT_EQ(Circle(0, 0, 2).area(), 4 * 3.1415927f);
    EXPECT_THAT(Circle(0, 0, 0), EqualsValue(Circle(-0.0f, 0, 0)));
    // Equal circles hash alike, so hashed containers find one through the other.
    EXPECT_EQ(Circle(0, 0, 0).hashCode(), Circle(-0.0f, -0.0f, -0.0f).hashCode());
    EXPECT_THAT(Circle(NAN, 0, 0), testing::Not(EqualsValue(Circle(NAN, 0, 0))));
    // The multiplier is 41 and the order is radius, x, y: the constants are the float bits of 3, 1
    // and 2.
    const uint32_t expected = ((41u + 0x40400000u) * 41u + 0x3F800000u) * 41u + 0x40000000u;
    EXPECT_EQ(Circle(1, 2, 3).hashCode(), static_cast<int32_t>(expected));
    EXPECT_EQ(Circle(1, 2, 3).toString(), "1.0,2.0,3.0");
}
