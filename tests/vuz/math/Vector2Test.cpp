/*
 * Exercises the two-dimensional vector, whose operations change the object in place and return it,
 * so that calls can be chained. Expected values are exact where float arithmetic allows it and use
 * a tolerance where roots or trigonometry round. Vectors without a usable length, zero or NaN,
 * must pass through the length operations unchanged. The random direction test seeds the generator
 * shared through MathUtils and must reset it afterwards.
 */
#include "vuz/math/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/ValuePrinters.h"
#include "vuz/math/Interpolation.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;
using vuz::test::EqualsValue;

namespace {
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

void expectVector(const Vector2 &v, float x, float y) {
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
}
} // namespace

TEST(Vector2Test, ArithmeticChains) {
    Vector2 v(1, 2);
    // The steps give (4, 6), (3, 5), (6, 10) and finally (6.5, 10.5). The second chain multiplies
    // per component: (2, 3) + (2*3, 2*4) = (8, 11).
    v.add(3, 4).sub(Vector2(1, 1)).scl(2).mulAdd(Vector2(1, 1), 0.5f);
    expectVector(v, 6.5f, 10.5f);
    v.set(1, 1).scl(2, 3).mulAdd(Vector2(2, 2), Vector2(3, 4));
    expectVector(v, 8, 11);
    Vector2 copy = v.cpy();
    copy.setZero();
    expectVector(v, 8, 11);
    expectVector(Vector2::X, 1, 0);
    expectVector(Vector2::Y, 0, 1);
    expectVector(Vector2::Zero, 0, 0);
}

TEST(Vector2Test, LengthsProductsAndDistances) {
    Vector2 v(3, 4);
    EXPECT_EQ(v.len(), 5);
    EXPECT_EQ(v.len2(), 25);
    EXPECT_EQ(Vector2::len(3, 4), 5);
    EXPECT_EQ(v.dot(Vector2(2, 1)), 10);
    EXPECT_EQ(Vector2::dot(3, 4, 2, 1), 10);
    // The cross product is x1*y2 - y1*x2, here 3*0 - 4*1, so swapping the operands flips the sign.
    EXPECT_EQ(v.crs(Vector2(1, 0)), -4);
    EXPECT_EQ(v.dst(Vector2(0, 0)), 5);
    EXPECT_EQ(v.dst2(0, 0), 25);
    EXPECT_EQ(Vector2::dst(0, 0, 3, 4), 5);
}

TEST(Vector2Test, LengthControl) {
    // A zero vector has no direction, and dividing by its length would give NaN, so it stays zero.
    // The same holds below for clamp, even with a minimum length of 1, and for setLength.
    expectVector(Vector2(0, 0).nor(), 0, 0);
    expectVector(Vector2(3, 4).nor(), 0.6f, 0.8f);
    EXPECT_FLOAT_EQ(Vector2(3, 4).clamp(1, 2).len(), 2);
    EXPECT_FLOAT_EQ(Vector2(0.3f, 0.4f).clamp(1, 2).len(), 1);
    expectVector(Vector2(0, 0).clamp(1, 2), 0, 0);
    // A limit is only an upper bound: length 5 is below 10, so nothing is scaled.
    expectVector(Vector2(3, 4).limit(10), 3, 4);
    EXPECT_FLOAT_EQ(Vector2(3, 4).limit(1).len(), 1);
    EXPECT_THAT(Vector2(NOT_A_NUMBER, 0).limit2(1), EqualsValue(Vector2(NOT_A_NUMBER, 0))); // a NaN length does nothing
    EXPECT_FLOAT_EQ(Vector2(3, 4).setLength(10).x, 6);
    expectVector(Vector2(0, 0).setLength(3), 0, 0);
}

TEST(Vector2Test, Angles) {
    // The plain degree form is moved into the positive range, so straight down is 270, while the
    // radian form keeps its sign and gives minus half pi.
    EXPECT_EQ(Vector2(0, -1).angleDeg(), 270);
    EXPECT_EQ(Vector2(-1, 0).angleDeg(), 180);
    EXPECT_EQ(Vector2(0, 0).angleDeg(), 0);
    EXPECT_EQ(Vector2(0, -1).angleRad(), -MathUtils::HALF_PI);
    EXPECT_EQ(Vector2(0, 1).angleDeg(Vector2(1, 0)), 90);
    // Against a reference vector, angle has the opposite sign to angleDeg and angleRad for the
    // same pair.
    EXPECT_EQ(Vector2(0, 1).angle(Vector2(1, 0)), -90);
    EXPECT_EQ(Vector2(0, 1).angleRad(Vector2(1, 0)), MathUtils::HALF_PI);
    Vector2 v(1, 2);
    expectVector(v.rotate90(1), -2, 1);
    expectVector(Vector2(1, 2).rotate90(-1), 2, -1);
    Vector2 r(1, 0);
    r.rotateDeg(90);
    EXPECT_NEAR(r.x, 0, 1e-7);
    EXPECT_EQ(r.y, 1);
    Vector2 around(2, 1);
    // The offset from the pivot is (1, 0); half a turn makes it (-1, 0), and adding the pivot (1,
    // 1) back gives (0, 1).
    around.rotateAround(Vector2(1, 1), 180);
    EXPECT_FLOAT_EQ(around.x, 0);
    EXPECT_NEAR(around.y, 1, 1e-7);
    Vector2 s(3, 4);
    s.setAngleDeg(90);
    EXPECT_NEAR(s.x, 0, 1e-6);
    EXPECT_EQ(s.y, 5);
}

TEST(Vector2Test, InterpolationAndRandomDirection) {
    expectVector(Vector2(0, 0).lerp(Vector2(4, 8), 0.25f), 1, 2);
    // At 0.25 the pow2 curve gives (2 * 0.25)^2 / 2 = 0.125, so the result is an eighth of the way
    // to (4, 8).
    expectVector(Vector2(0, 0).interpolate(Vector2(4, 8), 0.25f, *Interpolation::pow2()), 0.5f, 1);
    MathUtils::random_().setSeed(0);
    Vector2 v;
    v.setToRandomDirection();
    // Repeats the draw as minimum plus fraction times range, so that rounding matches and the
    // vectors can be compared exactly.
    const float theta = 0.0f + RandomXS128(0).nextFloat() * (MathUtils::PI2 - 0.0f);
    expectVector(v, MathUtils::cos(theta), MathUtils::sin(theta));
    // The generator must have moved on by exactly one draw; another draw would shift every later
    // value of a seeded run.
    EXPECT_EQ(MathUtils::random_().getState(0), [] {
        RandomXS128 once(0);
        once.nextLong();
        return once.getState(0);
    }());
    // The generator is shared, so a seed left in place would reach whatever runs next in the
    // process.
    MathUtils::resetRandom();
}

TEST(Vector2Test, Tests) {
    EXPECT_TRUE(Vector2(0.6f, 0.8f).isUnit());
    EXPECT_TRUE(Vector2(1.00001f, 0).isUnit(0.0001f));
    EXPECT_FALSE(Vector2(1.00001f, 0).isUnit());
    EXPECT_TRUE(Vector2(0, 0).isZero());
    EXPECT_FALSE(Vector2(-0.0f, 1e-20f).isZero());
    EXPECT_TRUE(Vector2(0.001f, 0).isZero(0.01f));
    EXPECT_TRUE(Vector2(1, 1).isOnLine(Vector2(-2, -2)));
    EXPECT_TRUE(Vector2(1, 1).isCollinear(Vector2(2, 2)));
    // Being on a line ignores direction, while collinear also needs the same direction and
    // collinearOpposite the reverse.
    EXPECT_FALSE(Vector2(1, 1).isCollinear(Vector2(-2, -2)));
    EXPECT_TRUE(Vector2(1, 1).isCollinearOpposite(Vector2(-2, -2)));
    // The cross product is 1*1.1 - 1*1 = 0.1, within the margin of 0.2.
    EXPECT_TRUE(Vector2(1, 1).isOnLine(Vector2(1, 1.1f), 0.2f));
    EXPECT_TRUE(Vector2(1, 0).isPerpendicular(Vector2(0, 3)));
    EXPECT_TRUE(Vector2(1, 0).hasSameDirection(Vector2(1, 5)));
    EXPECT_TRUE(Vector2(1, 0).hasOppositeDirection(Vector2(-1, 5)));
}

TEST(Vector2Test, EqualityHashAndText) {
    // A NaN difference is never greater than the tolerance, so NaN passes as equal here. The
    // EqualsValue checks below follow the bits instead: NaN equals its copy, and 0.0 differs from
    // -0.0.
    EXPECT_TRUE(Vector2(0, 0).epsilonEquals(Vector2(NOT_A_NUMBER, 0), 0.1f));
    EXPECT_FALSE(Vector2(0, 0).epsilonEquals(Vector2(0.2f, 0), 0.1f));
    EXPECT_TRUE(Vector2(1, 1).epsilonEquals(1.0000005f, 1));
    Vector2 nan(NOT_A_NUMBER, 0);
    EXPECT_THAT(nan, EqualsValue(nan.cpy()));
    EXPECT_THAT(Vector2(0.0f, 0), testing::Not(EqualsValue(Vector2(-0.0f, 0))));
    // 31 * (31 + bits(1.0)) + bits(2.0), wrapping.
    EXPECT_EQ(Vector2(1, 2).hashCode(), static_cast<int32_t>(31u * (31u + 0x3F800000u) + 0x40000000u));
    EXPECT_EQ(Vector2(1.5f, -2).toString(), "(1.5,-2.0)");
}

TEST(Vector2Test, FromString) {
    Vector2 v;
    expectVector(v.fromString("(1.5,2)"), 1.5f, 2);
    for (const char *bad : {"1,2", "(1;2)", "(a,2)", "(1,)", "", "(,)"}) {
        SCOPED_TRACE(bad);
        try {
            v.fromString(bad);
            FAIL() << "expected an error";
        } catch (const VuzRuntimeException &e) {
            EXPECT_EQ(std::string(e.what()), std::string("Malformed Vector2: ") + bad);
        }
        // "(1,)" has a readable first number, so this also shows that x is not stored before y has
        // been parsed.
        expectVector(v, 1.5f, 2);
    }
}

TEST(Vector2Test, MulByMatrix3UsesTheColumnLayout) {
    Matrix3 m;
    // Columns (2, 3), (4, 5) and translation (6, 7).
    const float values[] = {2, 3, 0, 4, 5, 0, 6, 7, 1};
    for (int i = 0; i < 9; i++)
        m.val[i] = values[i];
    // The vector counts as (1, 1, 1), so the translation is added: x = 2 + 4 + 6 = 12 and y = 3 +
    // 5 + 7 = 15.
    expectVector(Vector2(1, 1).mul(m), 12, 15);
}
