/*
 * Checks how a plane, held as a normal and a term d, is built and how points and directions are
 * classified against it. The value normal · point + d decides the side: zero lies on the plane,
 * positive in front, negative behind. Constructors scale the normal to unit length and the set
 * calls store it as given, so distances are true lengths only with a unit normal.
 */
#include "vuz/math/Plane.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/ValuePrinters.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

using namespace vuz;
using vuz::test::EqualsValue;
using Side = Plane::PlaneSide;

TEST(PlaneTest, WindingFixesTheNormal) {
    Plane ccw(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
    EXPECT_TRUE(ccw.getNormal().epsilonEquals(0, 0, 1, 0)) << ccw.toString();
    EXPECT_EQ(ccw.getD(), 0.0f);
    Plane cw(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0));
    EXPECT_TRUE(cw.getNormal().epsilonEquals(0, 0, -1, 0)) << cw.toString();

    Plane raised(Vector3(0, 0, 2), Vector3(3, 0, 2), Vector3(0, 5, 2));
    EXPECT_EQ(raised.distance(Vector3(7, 7, 5)), 3.0f);

    // Points on one line give a zero cross product, so the normal and d vanish and this point
    // counts as lying on the plane.
    Plane collinear(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2));
    EXPECT_EQ(collinear.testPoint(Vector3(5, -3, 1)), Side::OnPlane);
}

TEST(PlaneTest, TestPointClassifiesBothForms) {
    Plane plane(Vector3(0, 2, 0), -2); // y = 2
    struct Case {
        Vector3 point;
        Side side;
    } cases[] = {{{5, 2, -1}, Side::OnPlane},
                 {{0, 3, 0}, Side::Front},
                 {{0, 1, 0}, Side::Back},
                 {{0, std::numeric_limits<float>::quiet_NaN(), 0}, Side::Front}};
    // A NaN distance is neither equal to zero nor below it, so the last case falls through to
    // Front.
    for (auto &c : cases) {
        SCOPED_TRACE(c.point.toString());
        EXPECT_EQ(plane.testPoint(c.point), c.side);
        EXPECT_EQ(plane.testPoint(c.point.x, c.point.y, c.point.z), c.side);
    }
    // A plane faces the viewer when the view direction runs against its normal; here the dot
    // product is -1.
    EXPECT_TRUE(plane.isFrontFacing(Vector3(0, -1, 0)));
    EXPECT_FALSE(plane.isFrontFacing(Vector3(0, 1, 0)));
}

TEST(PlaneTest, OnlyTheConstructorsNormalise) {
    Plane normalised(Vector3(0, 2, 0), 5.0f);
    EXPECT_THAT(normalised.normal, EqualsValue(Vector3(0, 1, 0)));
    // The given d is kept as it is and not divided by the length 2 of the normal.
    EXPECT_EQ(normalised.d, 5.0f);
    Plane throughPoint(Vector3(0, 0, 3), Vector3(1, 2, 4));
    EXPECT_THAT(throughPoint.normal, EqualsValue(Vector3(0, 0, 1)));
    EXPECT_EQ(throughPoint.d, -4.0f);

    Plane raw;
    raw.set(0, 2, 0, 5);
    EXPECT_THAT(raw.normal, EqualsValue(Vector3(0, 2, 0)));
    raw.set(Vector3(1, 2, 3), Vector3(0, 2, 0));
    EXPECT_THAT(raw.normal, EqualsValue(Vector3(0, 2, 0)));
    // d is the negated dot product of point and normal: -(2 * 2) = -4 here, and -(3 * 3) = -9
    // below.
    EXPECT_EQ(raw.d, -4.0f);
    raw.set(1, 2, 3, 0, 0, 3);
    EXPECT_EQ(raw.d, -9.0f);
    Plane copy;
    copy.set(raw);
    EXPECT_THAT(copy.normal, EqualsValue(raw.normal));
    EXPECT_EQ(copy.d, raw.d);
}

TEST(PlaneTest, TextAndSideNames) {
    Plane plane;
    plane.set(0, 1, 0, 5);
    EXPECT_EQ(plane.toString(), Vector3(0, 1, 0).toString() + ", " + toText(5.0f));
    EXPECT_EQ(plane.toString(), "(0.0,1.0,0.0), 5.0");

    auto sides = Plane::values();
    EXPECT_EQ(sides[0], Side::OnPlane);
    EXPECT_EQ(sides[1], Side::Back);
    EXPECT_EQ(sides[2], Side::Front);
    EXPECT_EQ(Plane::valueOf("Front"), Side::Front);
    try {
        // The lookup is case sensitive, so a lower-case name raises.
        Plane::valueOf("front");
        ADD_FAILURE() << "no error";
    } catch (const ArgumentException &e) {
        EXPECT_STREQ(e.what(), "No enum constant vuz::Plane::PlaneSide.front");
    }
}
