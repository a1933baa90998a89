/*
 * Checks quaternion rotations: how they are built from axes, Euler angles, vector pairs and
 * matrices, how they combine and interpolate, and how angles are read back. Since a rotation has
 * two quaternions of opposite sign, many checks go through a helper that picks the matching sign,
 * while checks of an exact form compare components directly. Several calls change their receiver,
 * so operands are copied with cpy() before they are reused. Rejected averages must leave the
 * receiver unchanged.
 */
#include "vuz/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/ValuePrinters.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Exceptions.h"

using namespace vuz;
using vuz::test::EqualsValue;

namespace {
void expectQuaternionNear(const Quaternion &q, float x, float y, float z, float w, float tolerance = 1e-5f) {
    EXPECT_NEAR(q.x, x, tolerance) << q.toString();
    EXPECT_NEAR(q.y, y, tolerance) << q.toString();
    EXPECT_NEAR(q.z, z, tolerance) << q.toString();
    EXPECT_NEAR(q.w, w, tolerance) << q.toString();
}

// q and -q are the same rotation.
void expectSameRotation(const Quaternion &actual, const Quaternion &expected, float tolerance = 1e-5f) {
    float sign = actual.dot(expected) < 0 ? -1.0f : 1.0f;
    expectQuaternionNear(actual, sign * expected.x, sign * expected.y, sign * expected.z, sign * expected.w, tolerance);
}

// Sine and cosine of 45 degrees. A quaternion stores the half angle, so this value belongs to a 90
// degree turn.
constexpr float R = 0.70710677f;
} // namespace

TEST(QuaternionTest, FromAxisAngle) {
    expectQuaternionNear(Quaternion().setFromAxis(0, 0, 1, 90), 0, 0, R, R);
    // The negative angle is wrapped to 270 degrees, whose half is 135. That gives z = R and w =
    // -R, the opposite sign of the form built from -45.
    expectQuaternionNear(Quaternion().setFromAxis(Vector3(0, 0, 1), -90), 0, 0, R, -R);
    expectQuaternionNear(Quaternion(Vector3(0, 0, 2), 90), 0, 0, R, R);
    Quaternion zero(1, 2, 3, 4);
    // A zero axis has no direction to turn about, so the old components are replaced by the
    // identity.
    EXPECT_THAT(zero.setFromAxisRad(0, 0, 0, 1), EqualsValue(Quaternion(0, 0, 0, 1)));
}

TEST(QuaternionTest, EulerAngles) {
    Quaternion yaw;
    yaw.setEulerAngles(90, 0, 0);
    expectSameRotation(yaw, Quaternion().setFromAxis(0, 1, 0, 90));
    EXPECT_EQ(yaw.getGimbalPole(), 0);
    EXPECT_NEAR(yaw.getYaw(), 90.0f, 1e-3f);
    EXPECT_NEAR(yaw.getPitch(), 0.0f, 1e-4f);
    // The polynomial arc tangent of (0, 1) is not exactly 0.
    EXPECT_EQ(yaw.getRoll(), MathUtils::atan2(0, 1) * MathUtils::radiansToDegrees);
    EXPECT_NEAR(yaw.getRoll(), 0.0000953f, 1e-6f);

    Quaternion roll;
    roll.setEulerAngles(0, 0, 90);
    expectQuaternionNear(roll, 0, 0, R, R);
    // This quarter turn about z sits on the gimbal pole, where yaw and roll can't be told apart.
    // The angles don't come back as they went in: pitch reads 90, yaw is fixed at 0 and what
    // remains goes into roll.
    EXPECT_EQ(roll.getGimbalPole(), 1);
    EXPECT_NEAR(roll.getPitch(), 90.0f, 1e-4f);
    EXPECT_EQ(roll.getYaw(), 0.0f);
    EXPECT_NEAR(roll.getRoll(), 0.00019f, 1e-5f);
    EXPECT_EQ(roll.getRollRad(), 2.0f * MathUtils::atan2(roll.y, roll.w));

    Quaternion pitch;
    pitch.setEulerAngles(0, 30, 0);
    EXPECT_NEAR(pitch.getPitch(), 30.0f, 1e-3f);
}

TEST(QuaternionTest, NormaliseLeavesZeroAndNearUnitUntouched) {
    Quaternion zero(0, 0, 0, 0);
    EXPECT_THAT(zero.nor(), EqualsValue(Quaternion(0, 0, 0, 0)));
    // The squared length is close enough to 1 to skip the division, so the bits stay as they were.
    Quaternion nearUnit(0, 0, 0, 1.0000004f);
    EXPECT_THAT(nearUnit.nor(), EqualsValue(Quaternion(0, 0, 0, 1.0000004f)));
    Quaternion longer(0, 0, 3, 4);
    expectQuaternionNear(longer.nor(), 0, 0, 0.6f, 0.8f);
}

TEST(QuaternionTest, TransformRotatesVectors) {
    Vector3 v(1, 0, 0);
    Quaternion().setFromAxis(0, 0, 1, 90).transform(v);
    EXPECT_NEAR(v.x, 0, 1e-6f);
    EXPECT_NEAR(v.y, 1, 1e-6f);
    EXPECT_NEAR(v.z, 0, 1e-6f);
}

TEST(QuaternionTest, ProductsCompose) {
    Quaternion a = Quaternion().setFromAxis(0, 0, 1, 90);
    Quaternion b = Quaternion().setFromAxis(1, 0, 0, 90);
    // a * b rotates by b first.
    Quaternion ab = a.cpy().mul(b);
    // This vector tells the two orders apart: b takes it to (0, 0, 1), which a leaves alone,
    // whereas a first would give (-1, 0, 0).
    Vector3 v(0, 1, 0);
    ab.transform(v);
    Vector3 expected(0, 1, 0);
    b.transform(expected);
    a.transform(expected);
    EXPECT_TRUE(v.epsilonEquals(expected, 1e-5f)) << v.toString();
    EXPECT_THAT(b.cpy().mulLeft(a), EqualsValue(ab));
    EXPECT_THAT(a.cpy().mul(b.x, b.y, b.z, b.w), EqualsValue(ab));
    EXPECT_THAT(b.cpy().mulLeft(a.x, a.y, a.z, a.w), EqualsValue(ab));
    // For a unit quaternion the conjugate is the inverse, so the product is the identity.
    expectQuaternionNear(a.cpy().mul(a.cpy().conjugate()), 0, 0, 0, 1);
    EXPECT_THAT(Quaternion(1, 2, 3, 4).add(Quaternion(1, 1, 1, 1)).mul(2), EqualsValue(Quaternion(4, 6, 8, 10)));
}

TEST(QuaternionTest, Slerp) {
    Quaternion start;
    Quaternion end = Quaternion().setFromAxis(0, 0, 1, 90);
    Quaternion halfway = start.cpy().slerp(end, 0.5f);
    expectSameRotation(halfway, Quaternion().setFromAxis(0, 0, 1, 45));

    // A negative dot product takes the shorter way: the same as slerping towards -end.
    Quaternion negated(-end.x, -end.y, -end.z, -end.w);
    // The dot product with the start is about -0.707, so the sign is flipped and a quarter of the
    // way is 90 / 4 = 22.5 degrees.
    Quaternion viaNegated = start.cpy().slerp(negated, 0.25f);
    expectSameRotation(viaNegated, Quaternion().setFromAxis(0, 0, 1, 22.5f));

    // Close rotations blend linearly.
    Quaternion near = Quaternion().setFromAxis(0, 0, 1, 20);
    // The blend is not normalised afterwards. At 20 degrees z is half of sin 10, about 0.0868,
    // where a true slerp would give sin 5, about 0.0872, so the tight tolerance tells them apart.
    Quaternion linear = start.cpy().slerp(near, 0.5f);
    expectQuaternionNear(linear, 0.5f * near.x, 0.5f * near.y, 0.5f * near.z, 0.5f + 0.5f * near.w, 1e-7f);
}

TEST(QuaternionTest, AveragesAndPowers) {
    Quaternion q = Quaternion().setFromAxis(0, 1, 0, 80);
    // The power scales the angle, so an exponent of 0.5 turns 80 degrees into 40.
    expectSameRotation(q.cpy().exp(0.5f), Quaternion().setFromAxis(0, 1, 0, 40));

    std::vector<Quaternion> same(3, q);
    expectSameRotation(Quaternion().slerp(same), q, 1e-4f);
    float weights[3] = {0.5f, 0.25f, 0.25f};
    expectSameRotation(Quaternion().slerp(same, weights), q, 1e-4f);

    Quaternion untouched(1, 2, 3, 4);
    EXPECT_THROW(untouched.slerp(std::span<const Quaternion>()), IndexException);
    float one[1] = {1};
    // Three quaternions need three weights; a shorter list must be refused before the receiver is
    // touched.
    EXPECT_THROW(untouched.slerp(same, one), IndexException);
    EXPECT_THAT(untouched, EqualsValue(Quaternion(1, 2, 3, 4)));
}

TEST(QuaternionTest, FromCross) {
    Vector3 a(1, 0, 0);
    expectSameRotation(Quaternion().setFromCross(a, Vector3(0, 1, 0)), Quaternion().setFromAxis(0, 0, 1, 90));
    // Equal and opposite vectors both have a zero cross product and so supply no axis. The result
    // is the identity in either case.
    EXPECT_THAT(Quaternion(1, 2, 3, 4).setFromCross(a, a), EqualsValue(Quaternion()));
    EXPECT_THAT(Quaternion(1, 2, 3, 4).setFromCross(1, 0, 0, -1, 0, 0), EqualsValue(Quaternion()));
}

TEST(QuaternionTest, MatrixRoundTripInEveryBranch) {
    // Rotations by 170 degrees about each axis reach the three non-trace branches; 30 degrees the trace branch.
    struct Case {
        float ax, ay, az, degrees;
    } cases[] = {{0.3f, 0.5f, 0.8f, 30}, {1, 0, 0, 170}, {0, 1, 0, 170}, {0, 0, 1, 170}, {1, 1, 1, 200}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.degrees);
        Quaternion q = Quaternion().setFromAxis(c.ax, c.ay, c.az, c.degrees);
        float values[16];
        q.toMatrix(values);
        Matrix4 m(values);
        expectSameRotation(Quaternion().setFromMatrix(m), q);
        Matrix3 m3;
        m3.set(m);
        expectSameRotation(Quaternion().setFromMatrix(m3), q);
        Matrix4 scaled = m;
        // The flag normalises the rows of a scaled matrix.
        for (int col = 0; col < 3; col++) {
            // Rows are stretched by 2, 3 and 4. Dividing each row by its length restores the pure
            // rotation.
            for (int row = 0; row < 3; row++)
                scaled.val[row + 4 * col] *= (row + 2);
        }
        expectSameRotation(Quaternion().setFromMatrix(true, scaled), q);
    }
    std::vector<float> fifteen(15);
    EXPECT_THROW(Quaternion().toMatrix(fifteen), IndexException);
}

TEST(QuaternionTest, AngleQueries) {
    // The 9s show that the axis is overwritten even for the identity, which has no axis and
    // reports zeros.
    Vector3 axis(9, 9, 9);
    EXPECT_EQ(Quaternion().getAxisAngle(axis), 0.0f);
    EXPECT_THAT(axis, EqualsValue(Vector3(0, 0, 0)));

    Quaternion q = Quaternion().setFromAxis(0, 1, 0, 60);
    EXPECT_NEAR(q.getAxisAngle(axis), 60.0f, 1e-4f);
    EXPECT_TRUE(axis.epsilonEquals(0, 1, 0, 1e-6f));
    EXPECT_NEAR(q.getAngle(), 60.0f, 1e-4f);
    EXPECT_NEAR(q.getAngleAround(Vector3(0, 1, 0)), 60.0f, 1e-3f);
    // The rotation has no twist about a perpendicular axis, so the angle around x is 0.
    EXPECT_NEAR(q.getAngleAround(1, 0, 0), 0.0f, 1e-3f);

    Quaternion swing, twist;
    // The right factor acts first, so the 70 degree twist about y is followed by the 40 degree
    // swing about x. The split must return these parts in the same order, swing * twist.
    Quaternion combined = Quaternion().setFromAxis(1, 0, 0, 40).mul(Quaternion().setFromAxis(0, 1, 0, 70));
    combined.getSwingTwist(Vector3(0, 1, 0), swing, twist);
    expectSameRotation(twist, Quaternion().setFromAxis(0, 1, 0, 70));
    expectSameRotation(swing.cpy().mul(twist), combined);
    EXPECT_TRUE(Quaternion().isIdentity());
    EXPECT_FALSE(q.isIdentity());
    EXPECT_TRUE(Quaternion(0.01f, 0, 0, 1).isIdentity(0.02f));
}

TEST(QuaternionTest, EqualityHashAndText) {
    // Four zero components leave just the multiplier: 31 * 31 * 31 * 31 = 923521.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).hashCode(), 923521);
    // Equality goes by bits, so 0.0 and -0.0 count as different.
    EXPECT_THAT(Quaternion(0, 0, 0, 1), testing::Not(EqualsValue(Quaternion(-0.0f, 0, 0, 1))));
    EXPECT_THAT(Quaternion(1, 2, 3, 4), EqualsValue(Quaternion(1, 2, 3, 4)));
    EXPECT_EQ(Quaternion(1, 2, 3, 4).toString(), "[1.0|2.0|3.0|4.0]");
}
