/*
 * Checks that a ray keeps a direction of length one however it is built, set or transformed, and
 * that equality, hash and text follow from its origin and direction. Exact comparison is used
 * except where normalising rounds.
 */
#include "vuz/math/collision/Ray.h"

#include <gtest/gtest.h>

#include "support/ValuePrinters.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Numbers.h"

using namespace vuz;
using vuz::test::EqualsValue;

TEST(RayTest, DirectionIsNormalised) {
    Ray ray(Vector3(0, 0, 0), Vector3(0, 0, 5));
    EXPECT_THAT(ray.direction, EqualsValue(Vector3(0, 0, 1)));
    Vector3 end;
    EXPECT_THAT(ray.getEndPoint(end, 3), EqualsValue(Vector3(0, 0, 3)));
    // A zero direction has no length to divide by and stays zero instead of turning into NaN.
    EXPECT_THAT(Ray(Vector3(1, 2, 3), Vector3(0, 0, 0)).direction, EqualsValue(Vector3(0, 0, 0)));
    Ray set;
    set.set(1, 2, 3, 3, 0, 4);
    // (3,0,4) has length 5, hence (0.6,0,0.8).
    EXPECT_TRUE(set.direction.epsilonEquals(0.6f, 0, 0.8f));
    EXPECT_THAT(set.origin, EqualsValue(Vector3(1, 2, 3)));
    Ray copy;
    copy.set(set);
    EXPECT_THAT(copy, EqualsValue(set));
    EXPECT_THAT(set.cpy(), EqualsValue(set));
    copy.set(copy.origin, Vector3(2, 0, 0)); // its own origin
    EXPECT_THAT(copy.origin, EqualsValue(Vector3(1, 2, 3)));
    EXPECT_THAT(copy.direction, EqualsValue(Vector3(1, 0, 0)));
}

TEST(RayTest, TransformKeepsAUnitDirection) {
    Ray ray(Vector3(1, 1, 1), Vector3(0, 1, 0));
    Matrix4 translation;
    translation.setToTranslation(1, 2, 3);
    ray.mul(translation);
    EXPECT_THAT(ray.origin, EqualsValue(Vector3(2, 3, 4)));
    EXPECT_THAT(ray.direction, EqualsValue(Vector3(0, 1, 0)));

    Matrix4 scaling;
    scaling.setToScaling(2, 2, 2);
    ray.mul(scaling);
    // Scaling doubles the origin (2,3,4), but the direction has to come back to length one.
    EXPECT_THAT(ray.origin, EqualsValue(Vector3(4, 6, 8)));
    EXPECT_THAT(ray.direction, EqualsValue(Vector3(0, 1, 0)));
}

TEST(RayTest, EqualityHashAndText) {
    Ray a(Vector3(1, 2, 3), Vector3(0, 1, 0));
    Ray b(Vector3(1, 2, 3), Vector3(0, 1, 0));
    EXPECT_THAT(a, EqualsValue(b));
    EXPECT_EQ(a.hashCode(), b.hashCode());
    // This is the usual prime 73 scheme written out: 5329 is 73 * 73, and the sums wrap on
    // overflow.
    EXPECT_EQ(a.hashCode(), wrapAdd(wrapAdd(5329, wrapMul(73, a.direction.hashCode())), a.origin.hashCode()));
    // -0.0f == 0.0f holds for floats, yet these rays must count as different.
    Ray negativeZero(Vector3(1, 2, 3), Vector3(-0.0f, 1, 0));
    EXPECT_THAT(a, testing::Not(EqualsValue(negativeZero)));
    EXPECT_EQ(Ray(Vector3(0, 0, 0), Vector3(1, 0, 0)).toString(), "ray [(0.0,0.0,0.0):(1.0,0.0,0.0)]");
}
