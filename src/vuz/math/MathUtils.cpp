/*
 * Float maths helpers: a sine table filled in at compile time, polynomial approximations for the
 * inverse functions, angle blending, tolerance comparisons and random numbers. The random
 * functions all draw from one shared generator, so each call shifts the sequence that later
 * callers see, and resetRandom affects all of them. The inverse functions share two polynomials
 * that work on the magnitude of the input, with sign or quadrant restored afterwards.
 */
#include "vuz/math/MathUtils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "vuz/math/RandomXS128.h"

namespace vuz {

// build relies on this size: its factor 2^-14 divides by 16384, and entries 4096, 8192 and 12288
// are the quarter turns.
static_assert(MathUtils::Sin::COUNT == 16384);

constexpr MathUtils::Sin::Table MathUtils::Sin::build() {
    Table table{};
    for (int32_t i = 0; i < SIN_COUNT; i++) {
        // Samples the middle of each slot rather than its left edge.
        float a = static_cast<float>(i) + 0.5f;
        a = a * 0x1.0p-14f;
        a = a * radFull;
        // Evaluated by the compiler, which rounds the double sine correctly.
        table.entries[i] = static_cast<float>(std::sin(static_cast<double>(a)));
    }
    // The quarter points are exact so that right angles give exact results.
    table.entries[0] = 0.0f;
    table.entries[4096] = 1.0f;
    table.entries[8192] = 0.0f;
    table.entries[12288] = -1.0f;
    return table;
}

// constinit makes the build fail if the table cannot be computed at compile time, so it is ready
// before any dynamic initialiser runs.
constinit const MathUtils::Sin::Table MathUtils::Sin::values = build();

namespace {

// The shared polynomial of atan and atan2 over t = |i|, with the sign of i copied onto the result.
double atanPolynomial(double t, double sign) {
    // Maps t from 0..infinity to -1..1, using atan(t) = pi/4 + atan((t - 1) / (t + 1)); the pi/4
    // is added last. At t = 1, m is 0 and just pi/4 remains.
    const double m = (t - 1.0) / (t + 1.0);
    const double m2 = m * m;
    const double m3 = m * m2;
    const double m5 = m2 * m3;
    const double m7 = m2 * m5;
    const double m9 = m2 * m7;
    const double m11 = m2 * m9;
    double s = m * 0.99997726 + m3 * -0.33262347;
    s = s + m5 * 0.19354346;
    s = s + m7 * -0.11643287;
    s = s + m9 * 0.05265332;
    s = s + m11 * -0.0117212;
    s = s + 0.7853981633974483;
    return std::copysign(s, sign);
}

} // namespace

// The argument must be finite, since an infinity makes m NaN; atan2 keeps infinite quotients away
// from it.
float MathUtils::atanUnchecked(double i) {
    return static_cast<float>(atanPolynomial(std::fabs(i), i));
}

float MathUtils::atan(float i) {
    const double wide = static_cast<double>(i);
    // Keeps an infinite input finite so that m is 1 rather than NaN; NaN stays NaN.
    return static_cast<float>(atanPolynomial(std::min(std::fabs(wide), DBL_MAX), wide));
}

float MathUtils::atan2(float y, float x) {
    float n = y / x;
    // True for 0/0 and for two infinities. Equal infinities then act as slope 1 and opposite ones
    // as slope -1, which lands on the diagonals; 0/0 falls through to the final return.
    if (n != n) {
        n = y == x ? 1.0f : -1.0f;
    } else if (n - n != n - n) {
        // An infinite quotient means the direction is vertical, so x is zeroed to reach the
        // half-pi cases below.
        x = 0.0f;
    }
    if (x > 0) return atanUnchecked(n);
    if (x < 0) {
        // The quotient cannot tell opposite quadrants apart, so the left half is shifted by pi: y
        // = 1, x = -1 gives -pi/4 + pi = 3pi/4.
        if (y >= 0) return atanUnchecked(n) + PI;
        return atanUnchecked(n) + -PI;
    }
    // x is zero or NaN here; adding it lets a NaN reach the result.
    if (y > 0) return x + HALF_PI;
    if (y < 0) return x + -HALF_PI;
    return x + y;
}

namespace {

// The shared polynomial of acos and asin: the arc cosine of |a|, measured from the nearer end.
float arcPolynomial(float a) {
    const float a2 = a * a;
    const float a3 = a2 * a;
    if (a >= 0) {
        const float p = ((a * -0.2121144f + 1.5707288f) + a2 * 0.074261f) + a3 * -0.0187293f;
        return std::sqrt(1.0f - a) * p;
    }
    const float p = ((a * 0.2121144f + 1.5707288f) + a2 * 0.074261f) + a3 * 0.0187293f;
    return std::sqrt(1.0f + a) * p;
}

} // namespace

float MathUtils::acos(float a) {
    const float r = arcPolynomial(a);
    // For negative a, r is the arc cosine of -a, so it is mirrored: at -1, r is 0 and the result
    // is PI.
    return a >= 0 ? r : PI - r;
}

float MathUtils::asin(float a) {
    const float r = arcPolynomial(a);
    return a >= 0 ? HALF_PI - r : r + -HALF_PI;
}

float MathUtils::lerpAngle(float fromRadians, float toRadians, float progress) {
    const float delta = std::fmod(((toRadians - fromRadians) + PI2) + PI, PI2) - PI;
    return std::fmod((fromRadians + delta * progress) + PI2, PI2);
}

// Turns the shorter way round. From 350 to 10 the difference -340 becomes 200 after the offset and
// fmod, so delta is 20 and halfway is 0. The 360 is added because fmod keeps the sign of its
// dividend; this works while the difference is not below -540. An exact half turn goes backwards.
float MathUtils::lerpAngleDeg(float fromDegrees, float toDegrees, float progress) {
    const float delta = std::fmod(((toDegrees - fromDegrees) + 360.0f) + 180.0f, 360.0f) - 180.0f;
    return std::fmod((fromDegrees + delta * progress) + 360.0f, 360.0f);
}

int32_t MathUtils::nextPowerOfTwo(int32_t value) {
    if (value == 0) return 1;
    // Subtracting first keeps exact powers: 16 becomes 15 and returns to 16, while 17 becomes 16,
    // fills to 31 and gives 32. Zero is handled above because it would end at 0.
    value = wrapSub(value, 1);
    value |= value >> 1;
    value |= value >> 2;
    value |= value >> 4;
    value |= value >> 8;
    value |= value >> 16;
    return wrapAdd(value, 1);
}

bool MathUtils::isZero(float value) {
    return std::fabs(value) <= FLOAT_ROUNDING_ERROR;
}
bool MathUtils::isZero(float value, float tolerance) {
    return std::fabs(value) <= tolerance;
}
bool MathUtils::isEqual(float a, float b) {
    return std::fabs(a - b) <= FLOAT_ROUNDING_ERROR;
}
bool MathUtils::isEqual(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// The base comes first: log(2, 8) is 3.
float MathUtils::log(float a, float value) {
    return static_cast<float>(std::log(static_cast<double>(value)) / std::log(static_cast<double>(a)));
}
float MathUtils::log2(float value) {
    return log(2.0f, value);
}

RandomXS128 &MathUtils::random_() {
    static RandomXS128 generator;
    return generator;
}

void MathUtils::resetRandom() {
    // Assigns into the existing object, so references obtained from random_() stay valid.
    random_() = RandomXS128();
}

int32_t MathUtils::random(int32_t range) {
    // The added 1 makes range itself a possible result.
    return random_().nextInt(wrapAdd(range, 1));
}

int32_t MathUtils::random(int32_t start, int32_t end) {
    return wrapAdd(start, random_().nextInt(wrapAdd(wrapSub(end, start), 1)));
}

int64_t MathUtils::random(int64_t range) {
    return random(int64_t(0), range);
}

int64_t MathUtils::random(int64_t start, int64_t end) {
    const uint64_t r = static_cast<uint64_t>(random_().nextLong());
    if (end < start) std::swap(start, end);
    // The number of possible values, computed unsigned because the distance between two int64_t
    // values may not fit in one. The draw is scaled by bound / 2^64: for 1 to 6 bound is 6, and an
    // rh of 2^31 gives 3, so the result is 4.
    const uint64_t bound = static_cast<uint64_t>(end) - static_cast<uint64_t>(start) + 1;
    const uint64_t rl = r & 0xFFFFFFFFULL, rh = r >> 32;
    const uint64_t bl = bound & 0xFFFFFFFFULL, bh = bound >> 32;
    // The high word of r * bound without the low-by-low term and without carries.
    return static_cast<int64_t>(static_cast<uint64_t>(start) + ((rh * bl) >> 32) + ((rl * bh) >> 32) + rh * bh);
}

bool MathUtils::randomBoolean() {
    return random_().nextBoolean();
}
bool MathUtils::randomBoolean(float chance) {
    return random() < chance;
}
float MathUtils::random() {
    return random_().nextFloat();
}
float MathUtils::random(float range) {
    return random_().nextFloat() * range;
}
float MathUtils::random(float start, float end) {
    return start + random_().nextFloat() * (end - start);
}
int32_t MathUtils::randomSign() {
    // The shift yields 0 or -1 from the sign bit, and OR with 1 turns these into 1 or -1.
    return 1 | (random_().nextInt() >> 31);
}

float MathUtils::randomTriangular() {
    // Drawn in its own statement to fix the order of the two draws; their difference lies between
    // -1 and 1 and peaks at 0.
    const float f1 = random_().nextFloat();
    return f1 - random_().nextFloat();
}

float MathUtils::randomTriangular(float max) {
    const float f1 = random_().nextFloat();
    return (f1 - random_().nextFloat()) * max;
}

float MathUtils::randomTriangular(float min, float max) {
    return randomTriangular(min, max, (min + max) * 0.5f);
}

// Inverts the cumulative triangular distribution with a single draw, splitting at the share that
// lies below mode. For 0, 10 and mode 5, u = 0.125 gives sqrt(10 * 0.125 * 5) = 2.5. If all three
// are equal the quotient is NaN, the test fails and max is returned.
float MathUtils::randomTriangular(float min, float max, float mode) {
    const float u = random_().nextFloat();
    const float d = max - min;
    if (u <= (mode - min) / d) return min + std::sqrt((d * u) * (mode - min));
    return max - std::sqrt((d * (1.0f - u)) * (max - mode));
}

} // namespace vuz
