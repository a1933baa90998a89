/*
 * Exercises the three-dimensional vector through its arithmetic, matrix and quaternion transforms,
 * parsing, geometric predicates and random directions. Two helpers set the strictness: one allows
 * a tolerance for results that round, the other demands an exact match, signed zeros included.
 * Operations work in place and return the same object, so shared constants are copied before a
 * chain changes them. Tests that seed the generator shared through MathUtils put it back with
 * resetRandom when done.
 */
#include "vuz/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/ValuePrinters.h"
#include "vuz/math/Interpolation.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Quaternion.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/math/Vector2.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;
using vuz::test::EqualsValue;

namespace {
// Each component reports the whole vector on failure, since one wrong number rarely shows which
// axis was mixed up.
void expectVector3Near(const Vector3 &actual, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, x, tolerance) << actual.toString();
    EXPECT_NEAR(actual.y, y, tolerance) << actual.toString();
    EXPECT_NEAR(actual.z, z, tolerance) << actual.toString();
}

// Stricter than comparing with ==: 0.0 and -0.0 count as different and NaN matches NaN, so it can
// show that an operation left a value untouched.
void expectBits(const Vector3 &actual, const Vector3 &expected) {
    EXPECT_THAT(actual, EqualsValue(expected));
}
} // namespace

TEST(Vector3Test, LengthChanges) {
    struct Case {
        const char *name;
        Vector3 start;
        // The lambdas capture nothing and so convert to plain function pointers, which lets one
        // loop run different methods on the same checks.
        Vector3 &(*apply)(Vector3 &);
        Vector3 expected;
    } cases[] = {
        {"nor zero", {0, 0, 0}, [](Vector3 &v) -> Vector3 & { return v.nor(); }, {0, 0, 0}},
        {"nor unit", {0, 0, 1}, [](Vector3 &v) -> Vector3 & { return v.nor(); }, {0, 0, 1}},
        {"nor 3-4", {0, 3, 4}, [](Vector3 &v) -> Vector3 & { return v.nor(); }, {0, 0.6f, 0.8f}},
        {"limit 2", {0, 0, 3}, [](Vector3 &v) -> Vector3 & { return v.limit(2); }, {0, 0, 2}},
        {"limit 5", {0, 0, 3}, [](Vector3 &v) -> Vector3 & { return v.limit(5); }, {0, 0, 3}},
        {"setLength zero", {0, 0, 0}, [](Vector3 &v) -> Vector3 & { return v.setLength(5); }, {0, 0, 0}},
        {"setLength 5", {0, 3, 4}, [](Vector3 &v) -> Vector3 & { return v.setLength(10); }, {0, 6, 8}},
        {"clamp zero", {0, 0, 0}, [](Vector3 &v) -> Vector3 & { return v.clamp(1, 2); }, {0, 0, 0}},
        {"clamp up", {0, 0, 0.5f}, [](Vector3 &v) -> Vector3 & { return v.clamp(1, 2); }, {0, 0, 1}},
        {"clamp down", {0, 0, 3}, [](Vector3 &v) -> Vector3 & { return v.clamp(1, 2); }, {0, 0, 2}},
        {"clamp inside", {0, 0, 1.5f}, [](Vector3 &v) -> Vector3 & { return v.clamp(1, 2); }, {0, 0, 1.5f}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 v = c.start;
        Vector3 &result = c.apply(v);
        // The method must return the vector it was called on, not a copy, or chained calls would
        // change a temporary.
        EXPECT_EQ(&result, &v);
        expectVector3Near(v, c.expected.x, c.expected.y, c.expected.z);
    }
    // An exact unit vector keeps its bits; zero keeps its signs.
    Vector3 unit(0, 0, 1);
    expectBits(unit.nor(), Vector3(0, 0, 1));
    Vector3 negZero(-0.0f, 0, 0);
    expectBits(negZero.nor(), Vector3(-0.0f, 0, 0));
}

TEST(Vector3Test, CrossProductsAndDots) {
    // The axes are right-handed: X cross Y is Z, and the reverse order is -Z. cpy comes first
    // because crs overwrites its own vector.
    expectBits(Vector3::X.cpy().crs(Vector3::Y), Vector3(0, 0, 1));
    expectBits(Vector3::Y.cpy().crs(Vector3::X), Vector3(0, 0, -1));
    EXPECT_EQ(Vector3(1, 2, 3).dot(4, 5, 6), 32.0f);
    EXPECT_EQ(Vector3::dot(1, 2, 3, 4, 5, 6), 32.0f);
    // The differences are 3, 4 and 0, so the squared distance is 9 + 16 = 25 and the distance
    // below is 5.
    EXPECT_EQ(Vector3(1, 2, 3).dst2(Vector3(4, 6, 3)), 25.0f);
    EXPECT_EQ(Vector3::dst(1, 2, 3, 4, 6, 3), 5.0f);
    EXPECT_EQ(Vector3::len(0, 3, 4), 5.0f);
}

TEST(Vector3Test, ArithmeticChains) {
    Vector3 v(1, 2, 3);
    // The steps give (2, 3, 4), (1, 2, 3), (2, 4, 6), (2.5, 4.5, 6.5) and then (3.5, 6.5, 9.5).
    // These are all exact in float, so the bits can be compared.
    v.add(1).sub(Vector3(1, 1, 1)).scl(2).mulAdd(Vector3(1, 1, 1), 0.5f).mulAdd(Vector3(1, 2, 3), Vector3(1, 1, 1));
    expectBits(v, Vector3(3.5f, 6.5f, 9.5f));
    v.set(0, 0, 0).lerp(Vector3(10, 20, 30), 0.25f);
    expectBits(v, Vector3(2.5f, 5, 7.5f));
}

TEST(Vector3Test, SlerpBlendsLinearlyWhenNearlyParallel) {
    Vector3 a(1, 0, 0);
    // The dot product of the two unit vectors is about 0.9998, close enough to 1 for slerp to fall
    // back to lerp. The result lies on the chord and not on the arc, which is why its length is
    // below 1.
    Vector3 b = Vector3(1, 0.02f, 0).nor();
    Vector3 lerped = a.cpy().lerp(b, 0.5f);
    expectBits(a.cpy().slerp(b, 0.5f), lerped);
    EXPECT_LT(lerped.len(), 1.0f);

    // At a right angle the spherical path is used, so the midpoint keeps length 1, where a linear
    // blend would shrink to about 0.707.
    Vector3 halfway = Vector3(1, 0, 0).slerp(Vector3(0, 1, 0), 0.5f);
    expectVector3Near(halfway, std::sqrt(0.5f), std::sqrt(0.5f), 0);
    EXPECT_NEAR(halfway.len(), 1.0f, 1e-6f);
}

TEST(Vector3Test, MatrixTransforms) {
    Matrix4 m;
    // The scale and translation make the transpose differ from the inverse, so the traMul check
    // below cannot be met by a method that inverts the matrix.
    m.setToRotation(Vector3(0, 0, 1), 90).trn(1, 2, 3).scale(2, 2, 2);
    Matrix4 rigid;
    // This matrix has a rotation and a translation but no scale, so transforming and then
    // untransforming must lead back to the start within rounding.
    rigid.setToRotation(Vector3(1, 1, 0).nor(), 33).trn(5, -4, 2);
    Vector3 back = Vector3(1, 2, 3).mul(rigid).untransform(rigid);
    expectVector3Near(back, 1, 2, 3);
    expectVector3Near(Vector3(1, 2, 3).rot(rigid).unrotate(rigid), 1, 2, 3);

    // Multiplying by the transpose equals traMul, bit for bit.
    Matrix4 transposed = m.cpy().tra();
    expectBits(Vector3(0.3f, -2, 7).traMul(m), Vector3(0.3f, -2, 7).mul(transposed));
    Matrix3 m3;
    m3.setToRotation(Vector3(0, 1, 0), 30).scl(3);
    Matrix3 m3t = m3;
    m3t.transpose();
    expectBits(Vector3(0.3f, -2, 7).traMul(m3), Vector3(0.3f, -2, 7).mul(m3t));

    // The array holds four columns of three: a diagonal scale of 1, 2, 3 and then the translation
    // 10, 20, 30, so (1, 1, 1) becomes (11, 22, 33).
    float m4x3[12] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 10, 20, 30};
    expectBits(Vector3(1, 1, 1).mul4x3(m4x3), Vector3(11, 22, 33));
}

TEST(Vector3Test, ProjectionDividesByW) {
    Matrix4 projection;
    // Near is 1 and far is 100 with the view along negative z, so depth -1 maps to -1 and depth
    // -100 to 1 after the division by w.
    projection.setToProjection(1, 100, 90, 1);
    Vector3 p = Vector3(0, 0, -1).prj(projection);
    EXPECT_NEAR(p.z, -1.0f, 1e-6f);
    Vector3 far = Vector3(0, 0, -100).prj(projection);
    EXPECT_NEAR(far.z, 1.0f, 1e-5f);
    // A point at the eye is not guarded against: float division by zero raises nothing, x becomes
    // infinite, and y, with a numerator of 0, may become NaN.
    Vector3 atEye = Vector3(1, 0, 0).prj(projection); // w = 0
    EXPECT_TRUE(std::isinf(atEye.x));
    EXPECT_TRUE(std::isnan(atEye.y) || std::isinf(atEye.y));
}

TEST(Vector3Test, EqualityHashAndText) {
    EXPECT_THAT(Vector3(0, 0, 0), testing::Not(EqualsValue(Vector3(-0.0f, 0, 0))));
    // There are three kinds of equality here: idt compares with ==, so signed zeros match and NaN
    // does not; EqualsValue goes by the bits; epsilonEquals allows a small difference.
    EXPECT_TRUE(Vector3(0, 0, 0).idt(Vector3(-0.0f, 0, 0)));
    EXPECT_TRUE(Vector3(0, 0, 0).epsilonEquals(Vector3(-0.0f, 0, 0)));
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THAT(Vector3(nan, 0, 0), EqualsValue(Vector3(nan, 0, 0)));
    EXPECT_FALSE(Vector3(nan, 0, 0).idt(Vector3(nan, 0, 0)));
    // With all bits zero just the seed term is left, 31 * 31 * 31 = 29791. Each component then
    // adds its bits times 961, 31 and 1, wrapping on overflow.
    EXPECT_EQ(Vector3(0, 0, 0).hashCode(), 29791);
    EXPECT_EQ(Vector3(1, 2, 3).hashCode(),
              wrapAdd(wrapAdd(wrapAdd(29791, wrapMul(961, rawBits(1.0f))), wrapMul(31, rawBits(2.0f))), rawBits(3.0f)));
    EXPECT_EQ(Vector3(1, -2.5f, 1e7f).toString(), "(1.0,-2.5,1.0E7)");
    EXPECT_TRUE(Vector3(1, 2, 3).epsilonEquals(1.0000005f, 2, 3));
    EXPECT_FALSE(Vector3(1, 2, 3).epsilonEquals(1, 2, 3.1f, 0.05f));
}

TEST(Vector3Test, FromStringRoundTripsAndRejectsMalformedText) {
    Vector3 source(1.5f, -0.001f, 12345.678f);
    Vector3 parsed;
    // The text must carry enough digits for each float to be read back to the same bits.
    expectBits(parsed.fromString(source.toString()), source);

    const char *malformed[] = {"(1.0,2.0,3.0", "(1.0,2.0)", "(1.0,2.0,3.0,4.0)", "(a,2,3)", "1,2,3)", "", "(", "(,,)"};
    for (const char *text : malformed) {
        SCOPED_TRACE(text);
        // A fresh vector with known values for each text shows that a failed parse stores nothing,
        // even where the first numbers are valid, as in "(1.0,2.0)".
        Vector3 v(7, 8, 9);
        try {
            v.fromString(text);
            ADD_FAILURE() << "no error";
        } catch (const VuzRuntimeException &e) {
            EXPECT_EQ(std::string(e.what()), std::string("Malformed Vector3: ") + text);
        }
        expectBits(v, Vector3(7, 8, 9));
    }
}

TEST(Vector3Test, Tests) {
    EXPECT_TRUE(Vector3(1, 0, 0).isUnit());
    EXPECT_FALSE(Vector3(1.0001f, 0, 0).isUnit());
    EXPECT_TRUE(Vector3(1.0001f, 0, 0).isUnit(0.001f));
    EXPECT_TRUE(Vector3(0, 0, 0).isZero());
    EXPECT_FALSE(Vector3(0, 0, 1e-30f).isZero());
    // The margin applies to the squared length: 1e-4 squared is 1e-8, below 1e-7, although the
    // length itself is far above it.
    EXPECT_TRUE(Vector3(0, 0, 1e-4f).isZero(1e-7f));

    struct Case {
        Vector3 a, b;
        // For the parallel pairs, collinear and opposite split onLine by the sign of the dot
        // product. In the last case the vectors are nearly but not quite parallel, and the default
        // margin must reject them.
        bool onLine, collinear, opposite, perpendicular;
    } cases[] = {
        {{1, 2, 3}, {2, 4, 6}, true, true, false, false},
        {{1, 2, 3}, {-2, -4, -6}, true, false, true, false},
        {{1, 0, 0}, {0, 1, 0}, false, false, false, true},
        {{1, 0, 0}, {1, 0.01f, 0}, false, false, false, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.a.toString() + c.b.toString());
        EXPECT_EQ(c.a.isOnLine(c.b), c.onLine);
        EXPECT_EQ(c.a.isCollinear(c.b), c.collinear);
        EXPECT_EQ(c.a.isCollinearOpposite(c.b), c.opposite);
        EXPECT_EQ(c.a.isPerpendicular(c.b), c.perpendicular);
    }
    // The cross product has length 0.01 and squared length 0.0001; the margin of 0.001 accepts the
    // pair because it is held against the square.
    EXPECT_TRUE(Vector3(1, 0, 0).isOnLine(Vector3(1, 0.01f, 0), 0.001f));
    EXPECT_TRUE(Vector3(1, 0, 0).isPerpendicular(Vector3(0.01f, 1, 0), 0.02f));
}

TEST(Vector3Test, ShortArraysRaiseBeforeChanging) {
    std::vector<float> two = {1, 2};
    Vector3 v(7, 8, 9);
    EXPECT_THROW(v.set(two), IndexException);
    float eleven[11] = {};
    // mul4x3 needs twelve floats. The length has to be checked before any component is written,
    // since the check below expects the old values.
    EXPECT_THROW(v.mul4x3(eleven), IndexException);
    expectBits(v, Vector3(7, 8, 9));
    EXPECT_THROW(Vector3{std::span<const float>(two)}, IndexException);
    float three[3] = {4, 5, 6};
    expectBits(v.set(three), Vector3(4, 5, 6));
}

TEST(Vector3Test, SphericalAndRandomDirections) {
    // The first angle is the azimuth around z and the second the polar angle from z. A polar angle
    // of half pi lies in the xy plane, where azimuth 0 is x and half pi is y.
    expectVector3Near(Vector3().setFromSpherical(0, MathUtils::HALF_PI), 1, 0, 0, 1e-3f);
    expectVector3Near(Vector3().setFromSpherical(MathUtils::HALF_PI, MathUtils::HALF_PI), 0, 1, 0, 1e-3f);

    MathUtils::random_().setSeed(1234);
    Vector3 first = Vector3().setToRandomDirection();
    Vector3 second = Vector3().setToRandomDirection();
    // Seeding again must replay both directions in the same order, while the two directions must
    // differ from each other.
    MathUtils::random_().setSeed(1234);
    expectBits(Vector3().setToRandomDirection(), first);
    expectBits(Vector3().setToRandomDirection(), second);
    EXPECT_NEAR(first.len(), 1.0f, 1e-3f);
    EXPECT_THAT(first, testing::Not(EqualsValue(second)));

    // Seeded content relies on the draws: the azimuth from the first float, the polar angle from the second.
    MathUtils::random_().setSeed(0);
    const Vector3 seeded = Vector3().setToRandomDirection();
    RandomXS128 replay(0);
    // Declarators are initialised from left to right, so u takes the first draw and v the second;
    // swapping them would break the match.
    const float u = replay.nextFloat(), v = replay.nextFloat();
    // Taking the cosine as 2v - 1 spreads directions evenly over the sphere, where a uniform polar
    // angle would crowd the poles. The arc cosine is computed in double and then narrowed, to
    // match the bits.
    const float polar = static_cast<float>(std::acos(static_cast<double>(v + v - 1.0f)));
    expectBits(seeded, Vector3().setFromSpherical(u * MathUtils::PI2, polar));
    EXPECT_EQ(MathUtils::random_().getState(0), replay.getState(0)) << "exactly two draws";
    EXPECT_EQ(MathUtils::random_().getState(1), replay.getState(1));
    MathUtils::resetRandom();
}

TEST(Vector3Test, Rotations) {
    // The overloads differ in order: the number form takes the angle first, the vector form takes
    // the axis first. All four describe the same quarter turn from x to y.
    expectVector3Near(Vector3(1, 0, 0).rotate(90, 0, 0, 1), 0, 1, 0);
    expectVector3Near(Vector3(1, 0, 0).rotate(Vector3::Z, 90), 0, 1, 0);
    expectVector3Near(Vector3(1, 0, 0).rotateRad(MathUtils::HALF_PI, 0, 0, 1), 0, 1, 0);
    expectVector3Near(Vector3(1, 0, 0).rotateRad(Vector3::Z, MathUtils::HALF_PI), 0, 1, 0);
    // A zero angle must return the exact input; going through a rotation could round the
    // components. The default quaternion is the identity and is held to the same rule.
    expectBits(Vector3(1.25f, -3, 7).rotate(0, 0, 0, 1), Vector3(1.25f, -3, 7));
    expectBits(Vector3(1.25f, -3, 7).rotate(Vector3::Y, 0), Vector3(1.25f, -3, 7));
    expectBits(Vector3(1.25f, -3, 7).mul(Quaternion()), Vector3(1.25f, -3, 7));
    expectVector3Near(Vector3(1, 0, 0).mul(Quaternion().setFromAxis(0, 0, 1, 90)), 0, 1, 0);
}

TEST(Vector3Test, TwoDimensionalSourcesAndCurves) {
    expectBits(Vector3(Vector2(1, 2), 3), Vector3(1, 2, 3));
    Vector3 v(9, 9, 9);
    expectBits(v.set(Vector2(-1, 0.5f), 4), Vector3(-1, 0.5f, 4));

    Vector3 start(0, 0, 0);
    Vector3 target(4, 8, 16);
    expectBits(start.cpy().interpolate(target, 0.5f, *Interpolation::linear()), Vector3(2, 4, 8));
    float eased = Interpolation::pow2In()->apply(0, 1, 0.5f);
    // interpolate is lerp with an eased fraction: pow2In turns 0.5 into 0.25, and the results must
    // agree bit for bit.
    expectBits(start.cpy().interpolate(target, 0.5f, *Interpolation::pow2In()), start.cpy().lerp(target, eased));
    EXPECT_EQ(eased, 0.25f);
}
