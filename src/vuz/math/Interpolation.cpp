/*
 * Evaluates easing curves. Simple formulas are wrapped as plain functions in FixedCurve, while the
 * parameterised families compute from constants set at construction, so applying a curve changes
 * no state. Each static accessor is generated by a macro and returns a reference into a single
 * SharedCurves object built on first use. In most families the In form eases at the start, the Out
 * form is its mirror image, and the plain form joins two half-size pieces at 0.5. The bounce
 * family works the other way round: BounceOut holds the calculation, and Bounce and BounceIn
 * reflect it.
 */
#include "vuz/math/Interpolation.h"

#include <cmath>

#include "vuz/math/MathUtils.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

// The platform power function in double, narrowed back to float.
float widePow(float x, float y) {
    // Pow and PowOut pass negative bases, for which std::pow gives a number only if the exponent
    // is integral; their int32_t power ensures that.
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}

// A fixed curve given by a plain function.
class FixedCurve final : public Interpolation {
public:
    using Interpolation::apply;
    explicit FixedCurve(float (*curve)(float)) : curve(curve) {}
    float apply(float a) const override { return curve(a); }

private:
    // A plain function pointer, so lambdas passed to fixed must capture nothing.
    float (*const curve)(float);
};

Ref<Interpolation> fixed(float (*curve)(float)) {
    return make<FixedCurve>(curve);
}

float smoothStep(float a) {
    // 3a^2 - 2a^3, which is flat at both ends; 0.25 gives 0.0625 * 2.5 = 0.15625.
    return (a * a) * (a * -2 + 3);
}

// Both tables check, since the order in which the constructor's arguments are built is unspecified.
int32_t checkBounces(int32_t bounces) {
    if (bounces < 2 || bounces > 5) throw ArgumentException("bounces cannot be < 2 or > 5: " + toText(bounces));
    return bounces;
}

std::vector<float> bounceWidths(int32_t bounces) {
    checkBounces(bounces);
    static const std::vector<float> table[] = {
        {0.6f, 0.4f}, {0.4f, 0.4f, 0.2f}, {0.34f, 0.34f, 0.2f, 0.15f}, {0.3f, 0.3f, 0.2f, 0.1f, 0.1f}};
    // A copy, so that the doubling below does not alter the static table for later calls.
    std::vector<float> widths = table[bounces - 2];
    // The curve starts in the middle of the first interval, at the top of its arc, so only half of
    // that interval is used. Doubling keeps the visible part at the table's width: for 4 bounces
    // 0.34 becomes 0.68, and BounceOut::apply skips the first 0.34.
    widths[0] = widths[0] + widths[0];
    return widths;
}

std::vector<float> bounceHeights(int32_t bounces) {
    static const std::vector<float> table[] = {
        {1, 0.33f}, {1, 0.33f, 0.1f}, {1, 0.26f, 0.11f, 0.03f}, {1, 0.45f, 0.3f, 0.15f, 0.06f}};
    // The check runs inside the index expression, so an invalid count throws before the table is
    // read.
    return table[checkBounces(bounces) - 2];
}

struct SharedCurves {
    Ref<Interpolation> linear = fixed([](float a) { return a; });
    Ref<Interpolation> smooth = fixed(smoothStep);
    // Smooth step applied to its own result, which makes the middle steeper and the ends flatter.
    Ref<Interpolation> smooth2 = fixed([](float a) {
        const float b = smoothStep(a);
        return (b * b) * (3 - (b + b));
    });
    // 6a^5 - 15a^4 + 10a^3: both the first and the second derivative are zero at 0 and 1.
    Ref<Interpolation> smoother = fixed([](float a) { return ((a * a) * a) * ((a * 6 - 15) * a + 10); });
    Ref<Interpolation> pow2 = make<Interpolation::Pow>(2);
    Ref<Interpolation> pow2In = make<Interpolation::PowIn>(2);
    Ref<Interpolation> pow2Out = make<Interpolation::PowOut>(2);
    Ref<Interpolation> pow2InInverse = fixed([](float a) {
        if (a < MathUtils::FLOAT_ROUNDING_ERROR) return 0.0f;
        return std::sqrt(a);
    });
    // Solves pow2Out for its input: 0.75 gives 1 - sqrt(0.25) = 0.5, and pow2Out(0.5) is 0.75.
    // Inputs above 1 are capped, since the square root would otherwise get a negative argument.
    Ref<Interpolation> pow2OutInverse = fixed([](float a) {
        if (a < MathUtils::FLOAT_ROUNDING_ERROR) return 0.0f;
        if (a > 1) return 1.0f;
        return 1 - std::sqrt(1 - a);
    });
    Ref<Interpolation> pow3 = make<Interpolation::Pow>(3);
    Ref<Interpolation> pow3In = make<Interpolation::PowIn>(3);
    Ref<Interpolation> pow3Out = make<Interpolation::PowOut>(3);
    // The cube root is defined for negative numbers, so the cubic inverses need no clamping.
    Ref<Interpolation> pow3InInverse =
        fixed([](float a) { return static_cast<float>(std::cbrt(static_cast<double>(a))); });
    Ref<Interpolation> pow3OutInverse =
        fixed([](float a) { return 1 - static_cast<float>(std::cbrt(static_cast<double>(1 - a))); });
    Ref<Interpolation> pow4 = make<Interpolation::Pow>(4);
    Ref<Interpolation> pow4In = make<Interpolation::PowIn>(4);
    Ref<Interpolation> pow4Out = make<Interpolation::PowOut>(4);
    Ref<Interpolation> pow5 = make<Interpolation::Pow>(5);
    Ref<Interpolation> pow5In = make<Interpolation::PowIn>(5);
    Ref<Interpolation> pow5Out = make<Interpolation::PowOut>(5);
    Ref<Interpolation> sine = fixed([](float a) { return (1 - MathUtils::cos(a * MathUtils::PI)) * 0.5f; });
    Ref<Interpolation> sineIn = fixed([](float a) { return 1 - MathUtils::cos(a * MathUtils::HALF_PI); });
    Ref<Interpolation> sineOut = fixed([](float a) { return MathUtils::sin(a * MathUtils::HALF_PI); });
    Ref<Interpolation> exp10 = make<Interpolation::Exp>(2.0f, 10.0f);
    Ref<Interpolation> exp10In = make<Interpolation::ExpIn>(2.0f, 10.0f);
    Ref<Interpolation> exp10Out = make<Interpolation::ExpOut>(2.0f, 10.0f);
    Ref<Interpolation> exp5 = make<Interpolation::Exp>(2.0f, 5.0f);
    Ref<Interpolation> exp5In = make<Interpolation::ExpIn>(2.0f, 5.0f);
    Ref<Interpolation> exp5Out = make<Interpolation::ExpOut>(2.0f, 5.0f);
    // Two quarter circles meeting at (0.5, 0.5). At 0.3, t is 0.6 and the result is (1 - 0.8) *
    // 0.5 = 0.1; at 0.7, t is -0.6 and the result is 0.9.
    Ref<Interpolation> circle = fixed([](float a) {
        if (a <= 0.5f) {
            const float t = a + a;
            return (1 - std::sqrt(1 - t * t)) * 0.5f;
        }
        const float t = (a - 1) + (a - 1);
        return (std::sqrt(1 - t * t) + 1) * 0.5f;
    });
    Ref<Interpolation> circleIn = fixed([](float a) { return 1 - std::sqrt(1 - a * a); });
    Ref<Interpolation> circleOut = fixed([](float a) {
        const float t = a - 1;
        return std::sqrt(1 - t * t);
    });
    Ref<Interpolation> elastic = make<Interpolation::Elastic>(2.0f, 10.0f, 7, 1.0f);
    Ref<Interpolation> elasticIn = make<Interpolation::ElasticIn>(2.0f, 10.0f, 6, 1.0f);
    Ref<Interpolation> elasticOut = make<Interpolation::ElasticOut>(2.0f, 10.0f, 7, 1.0f);
    // Swing doubles its argument in the constructor, so 1.5 acts as 3, while SwingIn and SwingOut
    // use their 2 unchanged.
    Ref<Interpolation> swing = make<Interpolation::Swing>(1.5f);
    Ref<Interpolation> swingIn = make<Interpolation::SwingIn>(2.0f);
    Ref<Interpolation> swingOut = make<Interpolation::SwingOut>(2.0f);
    Ref<Interpolation> bounce = make<Interpolation::Bounce>(4);
    Ref<Interpolation> bounceIn = make<Interpolation::BounceIn>(4);
    Ref<Interpolation> bounceOut = make<Interpolation::BounceOut>(4);
};

// A function-local static is initialised once, on the first call, so the curves can be used from
// other static initialisers without depending on their order.
const SharedCurves &shared() {
    static const SharedCurves curves;
    return curves;
}

} // namespace

// The accessor name and the member are separate arguments so that two accessors, such as smoother
// and fade, can return the same object.
#define VUZ_SHARED_CURVE(name, member)                                                                                 \
    const Ref<Interpolation> &Interpolation::name() {                                                                  \
        return shared().member;                                                                                        \
    }
VUZ_SHARED_CURVE(linear, linear)
VUZ_SHARED_CURVE(smooth, smooth)
VUZ_SHARED_CURVE(smooth2, smooth2)
VUZ_SHARED_CURVE(smoother, smoother)
VUZ_SHARED_CURVE(fade, smoother)
VUZ_SHARED_CURVE(pow2, pow2)
VUZ_SHARED_CURVE(pow2In, pow2In)
VUZ_SHARED_CURVE(slowFast, pow2In)
VUZ_SHARED_CURVE(pow2Out, pow2Out)
VUZ_SHARED_CURVE(fastSlow, pow2Out)
VUZ_SHARED_CURVE(pow2InInverse, pow2InInverse)
VUZ_SHARED_CURVE(pow2OutInverse, pow2OutInverse)
VUZ_SHARED_CURVE(pow3, pow3)
VUZ_SHARED_CURVE(pow3In, pow3In)
VUZ_SHARED_CURVE(pow3Out, pow3Out)
VUZ_SHARED_CURVE(pow3InInverse, pow3InInverse)
VUZ_SHARED_CURVE(pow3OutInverse, pow3OutInverse)
VUZ_SHARED_CURVE(pow4, pow4)
VUZ_SHARED_CURVE(pow4In, pow4In)
VUZ_SHARED_CURVE(pow4Out, pow4Out)
VUZ_SHARED_CURVE(pow5, pow5)
VUZ_SHARED_CURVE(pow5In, pow5In)
VUZ_SHARED_CURVE(pow5Out, pow5Out)
VUZ_SHARED_CURVE(sine, sine)
VUZ_SHARED_CURVE(sineIn, sineIn)
VUZ_SHARED_CURVE(sineOut, sineOut)
VUZ_SHARED_CURVE(exp10, exp10)
VUZ_SHARED_CURVE(exp10In, exp10In)
VUZ_SHARED_CURVE(exp10Out, exp10Out)
VUZ_SHARED_CURVE(exp5, exp5)
VUZ_SHARED_CURVE(exp5In, exp5In)
VUZ_SHARED_CURVE(exp5Out, exp5Out)
VUZ_SHARED_CURVE(circle, circle)
VUZ_SHARED_CURVE(circleIn, circleIn)
VUZ_SHARED_CURVE(circleOut, circleOut)
VUZ_SHARED_CURVE(elastic, elastic)
VUZ_SHARED_CURVE(elasticIn, elasticIn)
VUZ_SHARED_CURVE(elasticOut, elasticOut)
VUZ_SHARED_CURVE(swing, swing)
VUZ_SHARED_CURVE(swingIn, swingIn)
VUZ_SHARED_CURVE(swingOut, swingOut)
VUZ_SHARED_CURVE(bounce, bounce)
VUZ_SHARED_CURVE(bounceIn, bounceIn)
VUZ_SHARED_CURVE(bounceOut, bounceOut)
#undef VUZ_SHARED_CURVE

float Interpolation::Pow::apply(float a) const {
    // The first half is the power curve at half size. In the second, t runs from -1 to 0, and its
    // power is positive for even exponents and negative for odd ones; the divisor's sign makes the
    // term negative either way. At 0.75, power 2 gives 0.25 / -2 + 1 = 0.875 and power 3 gives
    // -0.125 / 2 + 1 = 0.9375.
    if (a <= 0.5f) return widePow(a + a, static_cast<float>(power)) * 0.5f;
    const float t = (a - 1) + (a - 1);
    return widePow(t, static_cast<float>(power)) / (power % 2 == 0 ? -2 : 2) + 1;
}

float Interpolation::PowIn::apply(float a) const {
    return widePow(a, static_cast<float>(power));
}

float Interpolation::PowOut::apply(float a) const {
    return widePow(a - 1, static_cast<float>(power)) * (power % 2 == 0 ? -1 : 1) + 1;
}

// The raw curve runs from value^-power to 1; min and scale stretch that onto 0 to 1. For 2 and 10,
// min is 1/1024 and scale 1024/1023. The scale initialiser reads the member min, so min must stay
// declared before it. A value of 1 or a power of 0 would make min 1 and the divisor zero.
Interpolation::Exp::Exp(float value, float power)
    : value(value), power(power), min(widePow(value, -power)), scale(1 / (1 - min)) {}

float Interpolation::Exp::apply(float a) const {
    // The exponent runs from -power through 0 at the middle to +power; the second half negates it
    // to mirror the first.
    const float t = power * ((a + a) - 1);
    if (a <= 0.5f) return ((widePow(value, t) - min) * scale) * 0.5f;
    return (2 - (widePow(value, -t) - min) * scale) * 0.5f;
}

float Interpolation::ExpIn::apply(float a) const {
    return (widePow(value, power * (a - 1)) - min) * scale;
}

float Interpolation::ExpOut::apply(float a) const {
    // Equals 1 - ExpIn(1 - a), with the exponent simplified.
    return 1 - scale * (widePow(value, -(power * a)) - min);
}

// Stores the bounce count as an angle in radians, negated for odd counts: 7 becomes -7 pi and 6
// becomes 6 pi. With that sign the sine is below zero just before t reaches 1 for both parities.
Interpolation::Elastic::Elastic(float value, float power, int32_t bounces, float scale)
    : value(value), power(power), scale(scale),
      bounces((static_cast<float>(bounces) * MathUtils::PI) * (bounces % 2 == 0 ? 1 : -1)) {}

float Interpolation::Elastic::wave(float t) const {
    // The exponential factor grows from value^-power at t = 0 to 1 at t = 1, so the swings widen
    // towards t = 1.
    return (MathUtils::sin(bounces * t) * widePow(value, power * (t - 1))) * scale;
}

float Interpolation::Elastic::apply(float a) const {
    if (a <= 0.5f) {
        const float t = a + a;
        return wave(t) * 0.5f;
    }
    const float t = (1 - a) + (1 - a);
    return wave(t) * -0.5f + 1;
}

float Interpolation::ElasticIn::apply(float a) const {
    // For a whole number of bounces the sine is about zero at a = 1, so the wave would end near 0;
    // the cut-off makes the curve finish at 1.
    if (static_cast<double>(a) >= 0.99) return 1;
    return wave(a);
}

float Interpolation::ElasticOut::apply(float a) const {
    // Here t would be 1, where the wave is about zero, and the curve would start near 1 instead of
    // 0.
    if (a == 0) return 0;
    const float t = 1 - a;
    return 1 - wave(t);
}

float Interpolation::Swing::apply(float a) const {
    if (a <= 0.5f) {
        const float t = a + a;
        // Below zero until t passes scale / (scale + 1). With the stored scale 3, a = 0.25 gives t
        // = 0.5 and 0.25 * (2 - 3) * 0.5 = -0.125.
        return ((t * t) * ((scale + 1) * t - scale)) * 0.5f;
    }
    const float t = (a - 1) + (a - 1);
    return ((t * t) * (scale + (scale + 1) * t)) * 0.5f + 1;
}

float Interpolation::SwingIn::apply(float a) const {
    return (a * a) * ((scale + 1) * a - scale);
}

float Interpolation::SwingOut::apply(float a) const {
    const float t = a - 1;
    // Equals 1 - SwingIn(1 - a): with scale 2, SwingIn(0.5) is -0.125 and this gives 1.125.
    return (t * t) * ((scale + 1) * t + scale) + 1;
}

// Members are initialised in declaration order, widths first, so the sizes are compared before
// heights is moved from.
Interpolation::BounceOut::BounceOut(std::vector<float> widths, std::vector<float> heights)
    : widths((widths.size() != heights.size()
                  ? throw ArgumentException("Must be the same number of widths and heights.")
                  : std::move(widths))),
      heights(std::move(heights)) {}

Interpolation::BounceOut::BounceOut(int32_t bounces) : BounceOut(bounceWidths(bounces), bounceHeights(bounces)) {}

// Finds the interval holding the shifted position and evaluates a parabola there; the widths
// cancel to leave 1 - 4 * height * a * (1 - a), with a as the fraction of the interval. With 4
// bounces, 0.51 shifts to 0.85, leaves 0.17 after the first interval, is halfway through the
// second, and gives 1 - 0.26 = 0.74.
float Interpolation::BounceOut::apply(float a) const {
    // The last arc need not be finished at 1: with 4 bounces the formula would give about 0.98.
    if (a == 1) return 1;
    if (widths.empty()) throw IndexException("Index 0 out of bounds for length 0");
    a = widths[0] * 0.5f + a;
    float width = 0, height = 0;
    // If the position lies beyond all intervals, height stays 0 and the result is 1.
    for (size_t i = 0; i < widths.size(); i++) {
        width = widths[i];
        if (a <= width) {
            height = heights[i];
            break;
        }
        a = a - width;
    }
    a = a / width;
    const float z = ((4 / width) * height) * a;
    return 1 - (z - z * a) * width;
}

float Interpolation::Bounce::out(float a) const {
    if (widths.empty()) throw IndexException("Index 0 out of bounds for length 0");
    const float test = widths[0] * 0.5f + a;
    // Replaces the first falling arc with a straight line from 0 to 1: with a first width of 0.68,
    // a = 0.17 gives 0.51 / 0.34 - 1 = 0.5.
    if (test < widths[0]) return test / (widths[0] * 0.5f) - 1;
    // The qualified call is required: a virtual apply would return to Bounce::apply, which calls
    // out again, without end.
    return BounceOut::apply(a);
}

float Interpolation::Bounce::apply(float a) const {
    // The first half plays the bounce backwards and upside down: a = 0 gives (1 - out(1)) * 0.5 =
    // 0, and both halves meet at 0.5.
    if (a <= 0.5f) return (1 - out(1 - (a + a))) * 0.5f;
    return out((a + a) - 1) * 0.5f + 0.5f;
}

float Interpolation::BounceIn::apply(float a) const {
    return 1 - BounceOut::apply(1 - a);
}

} // namespace vuz
