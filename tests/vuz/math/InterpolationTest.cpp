/*
 * Pins the easing curves down to the last bit, since a formula that is merely close would change
 * results that depend on them. One table checks that the shared curves start at 0 and end at 1,
 * another compares sample values, and probe types read the constants worked out at construction.
 * The remaining tests cover constructor errors, inputs outside 0 to 1 and curves defined by the
 * caller. Those override the one-argument apply, and the version with start and end values builds
 * on it.
 */
#include "vuz/math/Interpolation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "support/FloatBits.h"
#include "vuz/utils/Exceptions.h"

using namespace vuz;
using vuz::test::bitsOf;
using vuz::test::fromBits;

namespace {

// Pairs a curve with the label that failure messages show.
struct NamedInterpolation {
    const char *name;
    // Refers to the handle instead of copying it, so the handle must outlive the entry.
    const Ref<Interpolation> &curve;
};
} // namespace

TEST(InterpolationTest, EverySharedCurveRunsFromZeroToOne) {
    const NamedInterpolation curves[] = {
        {"linear", Interpolation::linear()},
        {"smooth", Interpolation::smooth()},
        {"smooth2", Interpolation::smooth2()},
        {"smoother", Interpolation::smoother()},
        {"pow2", Interpolation::pow2()},
        {"pow2In", Interpolation::pow2In()},
        {"pow2Out", Interpolation::pow2Out()},
        {"pow2InInverse", Interpolation::pow2InInverse()},
        {"pow2OutInverse", Interpolation::pow2OutInverse()},
        {"pow3", Interpolation::pow3()},
        {"pow3In", Interpolation::pow3In()},
        {"pow3Out", Interpolation::pow3Out()},
        {"pow3InInverse", Interpolation::pow3InInverse()},
        {"pow3OutInverse", Interpolation::pow3OutInverse()},
        {"pow4", Interpolation::pow4()},
        {"pow4In", Interpolation::pow4In()},
        {"pow4Out", Interpolation::pow4Out()},
        {"pow5", Interpolation::pow5()},
        {"pow5In", Interpolation::pow5In()},
        {"pow5Out", Interpolation::pow5Out()},
        {"sine", Interpolation::sine()},
        {"sineIn", Interpolation::sineIn()},
        {"sineOut", Interpolation::sineOut()},
        {"exp10", Interpolation::exp10()},
        {"exp10In", Interpolation::exp10In()},
        {"exp10Out", Interpolation::exp10Out()},
        {"exp5", Interpolation::exp5()},
        {"exp5In", Interpolation::exp5In()},
        {"exp5Out", Interpolation::exp5Out()},
        {"circle", Interpolation::circle()},
        {"circleIn", Interpolation::circleIn()},
        {"circleOut", Interpolation::circleOut()},
        {"elastic", Interpolation::elastic()},
        {"elasticIn", Interpolation::elasticIn()},
        {"elasticOut", Interpolation::elasticOut()},
        {"swing", Interpolation::swing()},
        {"swingIn", Interpolation::swingIn()},
        {"swingOut", Interpolation::swingOut()},
        {"bounce", Interpolation::bounce()},
        {"bounceIn", Interpolation::bounceIn()},
        {"bounceOut", Interpolation::bounceOut()},
    };
    for (auto &c : curves) {
        SCOPED_TRACE(c.name);
        // Exact, without a tolerance: the ends must not drift even for curves built from powers or
        // sines. A start of -0.0 passes as well, because it compares equal to 0.0.
        EXPECT_EQ(c.curve->apply(0.0f), 0.0f);
        EXPECT_EQ(c.curve->apply(1.0f), 1.0f);
    }
    // These two start at -0.0, which the comparison in the loop cannot tell from 0.0, so the sign
    // is checked on its own.
    EXPECT_TRUE(std::signbit(Interpolation::swing()->apply(0.0f)));
    EXPECT_TRUE(std::signbit(Interpolation::swingIn()->apply(0.0f)));
}

TEST(InterpolationTest, SecondNamesShareOneObject) {
    // Equal handles mean that both names lead to one object, not to two curves that behave alike.
    EXPECT_EQ(Interpolation::fade(), Interpolation::smoother());
    EXPECT_EQ(Interpolation::slowFast(), Interpolation::pow2In());
    EXPECT_EQ(Interpolation::fastSlow(), Interpolation::pow2Out());
    EXPECT_NE(Interpolation::pow2(), Interpolation::pow2In());
}

// Several values follow by hand. pow2 at 0.25 is (2 * 0.25)^2 / 2 = 0.125, pow2Out is 1 - 0.75^2 =
// 0.4375, and the ranged call gives 10 + (20 - 10) * 0.125 = 11.25. elasticIn has already settled
// at 1 for 0.99, while elastic still overshoots there.
TEST(InterpolationTest, ReferenceValues) {
    struct Case {
        const char *what;
        // Computed while the table is built, before the trace is set, so an exception thrown by a
        // curve would carry no case label.
        float result;
        float expected;
    } cases[] = {
        {"smooth(0.25)", Interpolation::smooth()->apply(0.25f), 0.15625f},
        {"smooth2(0.25)", Interpolation::smooth2()->apply(0.25f), fromBits(0x3D866000)},
        {"smoother(0.25)", Interpolation::smoother()->apply(0.25f), 0.103515625f},
        {"pow2(0.25)", Interpolation::pow2()->apply(0.25f), 0.125f},
        {"pow2Out(0.25)", Interpolation::pow2Out()->apply(0.25f), 0.4375f},
        {"pow3Out(0.25)", Interpolation::pow3Out()->apply(0.25f), 0.578125f},
        {"pow2InInverse(0.5)", Interpolation::pow2InInverse()->apply(0.5f), 0.70710677f},
        {"sine(0.5)", Interpolation::sine()->apply(0.5f), 0.5f},
        {"sineIn(0.5)", Interpolation::sineIn()->apply(0.5f), fromBits(0x3E9607DE)},
        {"sineOut(0.5)", Interpolation::sineOut()->apply(0.5f), fromBits(0x3F350DD6)},
        {"exp10(0.25)", Interpolation::exp10()->apply(0.25f), fromBits(0x3C783E10)},
        {"exp10(0.5)", Interpolation::exp10()->apply(0.5f), 0.5f},
        {"exp10In(0.5)", Interpolation::exp10In()->apply(0.5f), 0.030303031f},
        {"exp10Out(0.25)", Interpolation::exp10Out()->apply(0.25f), fromBits(0x3F52F380)},
        {"elastic(0.25)", Interpolation::elastic()->apply(0.25f), 0.015625f},
        {"elastic(0.75)", Interpolation::elastic()->apply(0.75f), 0.984375f},
        {"elasticIn(0.99)", Interpolation::elasticIn()->apply(0.99f), 1.0f},
        {"elastic(0.99)", Interpolation::elastic()->apply(0.99f), 1.0002385f},
        {"elasticOut(0.5)", Interpolation::elasticOut()->apply(0.5f), 0.96875f},
        {"swing(0.25)", Interpolation::swing()->apply(0.25f), -0.125f},
        {"swing(0.75)", Interpolation::swing()->apply(0.75f), 1.125f},
        {"swingIn(0.5)", Interpolation::swingIn()->apply(0.5f), -0.125f},
        {"swingOut(0.5)", Interpolation::swingOut()->apply(0.5f), 1.125f},
        {"bounceOut(0.25)", Interpolation::bounceOut()->apply(0.25f), fromBits(0x3F0A6887)},
        {"bounceOut(0.5)", Interpolation::bounceOut()->apply(0.5f), fromBits(0x3F3DAB9A)},
        {"bounce(0.5)", Interpolation::bounce()->apply(0.5f), 0.5f},
        {"bounceIn(0.25)", Interpolation::bounceIn()->apply(0.25f), 0.10010004f},
        {"BounceOut(2)(0.5)", Interpolation::BounceOut(2).apply(0.5f), fromBits(0x3F31C718)},
        {"BounceOut(5)(0.5)", Interpolation::BounceOut(5).apply(0.5f), fromBits(0x3F19999A)},
        {"apply(10, 20, 0.25) of pow2", Interpolation::pow2()->apply(10.0f, 20.0f, 0.25f), 11.25f},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing bits is stricter than comparing floats, as it separates -0.0 from 0.0. The
        // plain values are printed because bit patterns are hard to read in a failure.
        EXPECT_EQ(bitsOf(c.result), bitsOf(c.expected)) << c.result << " vs " << c.expected;
    }
}

namespace {
// Exposes the derived constants that the formulas rely on.
struct ProbeExp : Interpolation::Exp {
    using Exp::Exp;
    // The value the raw exponential has at its low end: 2^-10 for base 2 and power 10, 2^-5 =
    // 0.03125 for power 5. The curve subtracts it to start at 0.
    float minimum() const { return min; }
    // Stretches what is left after the subtraction back to 1, as 1 / (1 - min). For power 5 that
    // is 1 / 0.96875, about 1.0323.
    float factor() const { return scale; }
};
// Does the same for the elastic curves. The inherited constructor passes its arguments on
// unchanged, so the probe holds the same constants as a real curve.
struct ProbeElastic : Interpolation::Elastic {
    using Elastic::Elastic;
    // Holds an angle in radians, not the number of bounces passed in.
    float angle() const { return bounces; }
};
} // namespace

TEST(InterpolationTest, DerivedConstants) {
    ProbeExp exp10(2, 10), exp5(2, 5);
    EXPECT_EQ(bitsOf(exp10.minimum()), 0x3A800000u);
    EXPECT_EQ(bitsOf(exp10.factor()), 0x3F802008u);
    EXPECT_EQ(exp5.minimum(), 0.03125f);
    EXPECT_EQ(bitsOf(exp5.factor()), 0x3F842108u);
    // An odd count flips the sign: 7 gives about -21.99, which is -7 pi, while 6 gives 18.849556,
    // which is 6 pi.
    EXPECT_EQ(bitsOf(ProbeElastic(2, 10, 7, 1).angle()), 0xC1AFEDE0u);
    EXPECT_EQ(ProbeElastic(2, 10, 6, 1).angle(), 18.849556f);
}

TEST(InterpolationTest, BounceArgumentsAreChecked) {
    // These are the nearest values on either side of the accepted range 2 to 5.
    for (int bounces : {1, 6}) {
        SCOPED_TRACE(bounces);
        try {
            Interpolation::BounceOut curve(bounces);
            FAIL() << "expected an error";
        } catch (const ArgumentException &e) {
            // The message ends with the rejected number, so the expected text is built for each
            // value.
            EXPECT_EQ(std::string(e.what()), "bounces cannot be < 2 or > 5: " + std::to_string(bounces));
        }
    }
    try {
        // Two widths against one height: the lists are read in pairs and must have equal length.
        Interpolation::Bounce curve({1, 2}, {1});
        FAIL() << "expected an error";
    } catch (const ArgumentException &e) {
        EXPECT_STREQ(e.what(), "Must be the same number of widths and heights.");
    }
    // Given lists are used as they are, without doubling the first width.
    EXPECT_EQ(Interpolation::BounceOut({0.34f + 0.34f, 0.34f, 0.2f, 0.15f}, {1, 0.26f, 0.11f, 0.03f}).apply(0.25f),
              Interpolation::bounceOut()->apply(0.25f));
    // The shared curve has 0.68 as its first width. Passing 0.34 gives another curve, so a caller
    // who supplies lists must do the doubling.
    EXPECT_NE(Interpolation::BounceOut({0.34f, 0.34f, 0.2f, 0.15f}, {1, 0.26f, 0.11f, 0.03f}).apply(0.25f),
              Interpolation::bounceOut()->apply(0.25f));
    // Two empty lists pass the length check, as 0 equals 0. The end value 1 is returned without
    // needing a width, but any input that has to look one up raises.
    Interpolation::BounceOut empty({}, {});
    EXPECT_EQ(empty.apply(1.0f), 1.0f);
    EXPECT_THROW(empty.apply(0.5f), IndexException);
}

TEST(InterpolationTest, InputsOutsideZeroToOneAreNotClamped) {
    EXPECT_EQ(Interpolation::linear()->apply(-1.0f), -1.0f);
    // The formula simply continues past the end: 2 squared is 4.
    EXPECT_EQ(Interpolation::pow2In()->apply(2.0f), 4.0f);
    // The inverse curves do limit themselves: an input above 1 gives 1 here, and below, an input
    // under the rounding error gives 0, where the plain square root would be about 0.0007.
    EXPECT_EQ(Interpolation::pow2OutInverse()->apply(1.5f), 1.0f);
    EXPECT_EQ(Interpolation::pow2InInverse()->apply(0.0000005f), 0.0f);
    // The circle formulas take the root of 1 minus a square. An input of 2 leads to 1 - 4 = -3 and
    // so to NaN, and circleOut meets the same number at -1.
    EXPECT_TRUE(std::isnan(Interpolation::circleIn()->apply(2.0f)));
    EXPECT_TRUE(std::isnan(Interpolation::circleOut()->apply(-1.0f)));
}

TEST(InterpolationTest, GameCurvesDeriveFromTheBase) {
    // Overriding one overload hides the others in the derived type, so the using line keeps the
    // ranged version callable on Attack itself.
    struct Attack : Interpolation {
        using Interpolation::apply;
        // Rises to its peak in the middle and returns to 0: at 0.5 it is -2 * 0.5 * -0.5 = 0.5.
        float apply(float a) const override { return -2 * a * (a - 1); }
    };
    Ref<Interpolation> attack = make<Attack>();
    EXPECT_EQ(attack->apply(0.5f), 0.5f);
    // The ranged version goes through the override: 0 + (10 - 0) * 0.5 = 5.
    EXPECT_EQ(attack->apply(0.0f, 10.0f, 0.5f), 5.0f);
}
