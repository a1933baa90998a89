/*
 * Checks which points, spheres and boxes a view frustum accepts. The fixture builds the frustum
 * from an inverted camera matrix, and the tests probe positions just inside and just outside its
 * planes. Where a limit must be hit exactly, a test builds a plain cube instead, because the
 * camera's corners carry rounding error.
 */
#include "vuz/math/Frustum.h"

#include <gtest/gtest.h>

#include "support/ValuePrinters.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector3.h"
#include "vuz/math/collision/BoundingBox.h"

using namespace vuz;
using vuz::test::EqualsValue;

namespace {
// A camera at the origin looking down -z, near 1 and far 100.
class FrustumTest : public ::testing::Test {
protected:
    // update() takes the inverse of the combined matrix, which carries the clip-space corners back
    // into the world, so projection and view are multiplied first and then inverted. With a 90
    // degree field of view and aspect 1, the half width at a given depth equals that depth: 1 at
    // the near plane, 100 at the far one.
    void SetUp() override {
        Matrix4 projection;
        projection.setToProjection(1, 100, 90, 1);
        Matrix4 view;
        view.setToLookAt(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
        Matrix4 inverse = projection.mul(view);
        inverse.inv();
        frustum.update(inverse);
    }

    Frustum frustum;
};

TEST(FrustumDefaultsTest, NewFrustumIsZeroed) {
    Frustum f;
    for (auto &plane : f.planes) {
        EXPECT_THAT(plane.normal, EqualsValue(Vector3(0, 0, 0)));
        EXPECT_EQ(plane.d, 0.0f);
    }
    for (auto &point : f.planePoints)
        EXPECT_THAT(point, EqualsValue(Vector3(0, 0, 0)));
    EXPECT_THAT(Frustum::clipSpacePlanePoints[6], EqualsValue(Vector3(1, 1, 1)));
    EXPECT_EQ(Frustum::clipSpacePlanePointsArray[9], -1.0f);
}

TEST_F(FrustumTest, CornersAndPlanes) {
    EXPECT_TRUE(frustum.planePoints[0].epsilonEquals(-1, -1, -1, 1e-4f)) << frustum.planePoints[0].toString();
    // Corner 6 lies at depth 100, where float error is larger than at the near corner, hence the
    // looser tolerance.
    EXPECT_TRUE(frustum.planePoints[6].epsilonEquals(100, 100, -100, 1e-2f)) << frustum.planePoints[6].toString();
    for (auto &plane : frustum.planes) {
        // Unit length makes the plane's result a true distance, which can be compared with a
        // sphere's radius.
        EXPECT_NEAR(plane.normal.len(), 1.0f, 1e-5f);
        // Every normal points into the frustum.
        EXPECT_EQ(plane.testPoint(0, 0, -50), Plane::PlaneSide::Front) << plane.toString();
    }
}

TEST_F(FrustumTest, Points) {
    struct Case {
        Vector3 point;
        // At depth 50 the frustum reaches 50 sideways, so x = 49 is inside and x = 51 is not.
        // Depths 0.5 and 150 fall before the near and beyond the far plane.
        bool inside;
    } cases[] = {{{0, 0, -50}, true},  {{0, 0, -0.5f}, false}, {{0, 0, -150}, false},
                 {{49, 0, -50}, true}, {{51, 0, -50}, false},  {{0, -51, -50}, false}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.point.toString());
        EXPECT_EQ(frustum.pointInFrustum(c.point), c.inside);
        EXPECT_EQ(frustum.pointInFrustum(c.point.x, c.point.y, c.point.z), c.inside);
    }
    // A point exactly on a plane is inside. The clip cube with z flipped, as projections flip it.
    Frustum cube;
    // The scaling stands in for an inverse matrix and yields the cube from -1 to 1 with exact
    // planes.
    cube.update(Matrix4().setToScaling(1, 1, -1));
    EXPECT_TRUE(cube.pointInFrustum(1, 0, 0));
    EXPECT_TRUE(cube.pointInFrustum(-1, -1, -1));
    EXPECT_FALSE(cube.pointInFrustum(1.001f, 0, 0));
}

TEST_F(FrustumTest, Spheres) {
    // The centre lies 0.5 in front of the near plane, so radius 1 reaches it and radius 0.25 does
    // not.
    EXPECT_TRUE(frustum.sphereInFrustum(Vector3(0, 0, -0.5f), 1));
    EXPECT_FALSE(frustum.sphereInFrustum(Vector3(0, 0, -0.5f), 0.25f));
    EXPECT_FALSE(frustum.sphereInFrustum(0, 0, -1000, 1));
    // Without near and far, depths 1000 and 0.5 both pass even at radius 0, but the side planes
    // still reject y = 500 at depth 100.
    EXPECT_TRUE(frustum.sphereInFrustumWithoutNearFar(Vector3(0, 0, -1000), 0));
    EXPECT_TRUE(frustum.sphereInFrustumWithoutNearFar(0, 0, -0.5f, 0));
    EXPECT_FALSE(frustum.sphereInFrustumWithoutNearFar(0, 500, -100, 1));

    // A sphere that only touches the back side counts as inside.
    Frustum cube;
    cube.update(Matrix4().setToScaling(1, 1, -1));
    // The centre is 3 - 1 = 2 away from the plane x = 1, exactly the radius. At 3.01 the distance
    // exceeds it.
    EXPECT_TRUE(cube.sphereInFrustum(3, 0, 0, 2));
    EXPECT_FALSE(cube.sphereInFrustum(3.01f, 0, 0, 2));
}

TEST_F(FrustumTest, Boxes) {
    EXPECT_TRUE(frustum.boundsInFrustum(BoundingBox(Vector3(-1, -1, -51), Vector3(1, 1, -49))));
    EXPECT_FALSE(frustum.boundsInFrustum(BoundingBox(Vector3(-1, -1, -151), Vector3(1, 1, -149))));
    // This overload takes the centre and the dimensions, not two corners.
    EXPECT_TRUE(frustum.boundsInFrustum(Vector3(0, 0, -50), Vector3(2, 2, 2)));
    EXPECT_FALSE(frustum.boundsInFrustum(Vector3(200, 0, -50), Vector3(2, 2, 2)));
    EXPECT_TRUE(frustum.boundsInFrustum(0, 0, -0.5f, 1, 1, 1)); // straddles the near plane
    // A box enclosing the whole frustum has no corner inside but is not rejected.
    BoundingBox huge(Vector3(-500, -500, -500), Vector3(500, 500, 500));
    Vector3 corner;
    EXPECT_FALSE(frustum.pointInFrustum(huge.getCorner000(corner)));
    EXPECT_TRUE(frustum.boundsInFrustum(huge));
}

} // namespace
