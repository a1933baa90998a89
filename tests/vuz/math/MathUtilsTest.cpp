/*
 * Pins the numeric helpers, including their answers for NaN, infinity and values too large for an
 * integer. Float results are mostly compared bit by bit, because table lookups and approximations
 * have a definite error that callers may depend on. The random helpers draw from one shared
 * generator, so their tests run in a fixture that seeds it first and counts how many outputs each
 * call takes. Changing the number of draws would shift every later value of a seeded sequence,
 * even if the single result stayed right.
 */
#include "vuz/math/MathUtils.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "support/FloatBits.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/Exceptions.h"

using namespace vuz;
using vuz::test::bitsOf;
using vuz::test::fromBits;

namespace {
// Compares unequal to everything, itself included, so results that should be NaN are tested with
// isnan.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// The result is computed when the entry is built, and what names the call in failure messages.
struct FloatCase {
    const char *what;
    float result;
    float expected;
};

// Compares bit patterns, so an expected 0 rejects -0.0 and a result one rounding step off fails.
void expectSameBits(std::initializer_list<FloatCase> cases) {
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bitsOf(c.result), bitsOf(c.expected));
    }
}
} // namespace

TEST(MathUtilsTest, ConstantsHaveTheirBitPatterns) {
    EXPECT_EQ(bitsOf(MathUtils::nanoToSec), 0x3089705Fu);
    // The related constants are recomputed from PI and must agree in every bit.
    EXPECT_EQ(bitsOf(MathUtils::PI2), bitsOf(2 * MathUtils::PI));
    EXPECT_EQ(bitsOf(MathUtils::HALF_PI), bitsOf(MathUtils::PI / 2));
    EXPECT_EQ(bitsOf(MathUtils::radDeg), bitsOf(180 / MathUtils::PI));
    EXPECT_EQ(bitsOf(MathUtils::degRad), bitsOf(MathUtils::PI / 180));
    EXPECT_EQ(MathUtils::FLOAT_ROUNDING_ERROR, 0.000001f);
}

// The table covers one full turn in 16384 steps, so indices 0, 4096, 8192 and 12288 are the
// quarter turns and hold exactly 0, 1, 0 and -1. Entry 8193 is not the exact negative of entry 1,
// so the second half cannot be replaced by a mirrored first half.
TEST(MathUtilsTest, SineTableEntries) {
    const float *table = MathUtils::Sin::table();
    struct Case {
        int index;
        uint32_t bits;
    } cases[] = {{0, 0},
                 {1, 0x3A16CBE3},
                 {2607, 0x3F57695C},
                 {4095, 0x3F800000},
                 {4096, 0x3F800000},
                 {4097, 0x3F7FFFFD},
                 {8191, 0x3948E888},
                 {8192, 0},
                 {8193, 0xBA16D5DD},
                 {12288, 0xBF800000},
                 {16383, 0xB948D111}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(bitsOf(table[c.index]), c.bits);
    }
}

// The angle is scaled to a table index, cut to an integer and wrapped by its low 14 bits. sin(1)
// becomes 1 * 16384 / (2 * pi) = 2607.6 and reads entry 2607. Cutting goes toward zero, so sin(-1)
// reads index -2607, wrapped to 13777, and is not exactly -sin(1).
TEST(MathUtilsTest, TableLookups) {
    // An angle too large for an integer sticks at the integer limit: 1e10 ends at index 16383 and
    // -1e10 at index 0. NaN converts to 0 and so reads the first entry. The cosine reads a quarter
    // turn ahead, which makes cos(0) exactly 1.
    expectSameBits({
        {"sin(0)", MathUtils::sin(0), 0},
        {"sin(HALF_PI)", MathUtils::sin(MathUtils::HALF_PI), 1},
        {"sin(PI)", MathUtils::sin(MathUtils::PI), 0},
        {"sin(NaN)", MathUtils::sin(NaN), 0},
        {"sin(1)", MathUtils::sin(1), fromBits(0x3F57695C)},
        {"sin(-1)", MathUtils::sin(-1), fromBits(0xBF575BC6)},
        {"sin(1e10)", MathUtils::sin(1e10f), fromBits(0xB948D111)},
        {"sin(-1e10)", MathUtils::sin(-1e10f), 0},
        {"cos(0)", MathUtils::cos(0), 1},
        {"sinDeg(90)", MathUtils::sinDeg(90), 1},
        {"sinDeg(270)", MathUtils::sinDeg(270), -1},
        {"cosDeg(0)", MathUtils::cosDeg(0), 1},
        {"cosDeg(180)", MathUtils::cosDeg(180), -1},
        {"sinDeg(30)", MathUtils::sinDeg(30), fromBits(0x3F0003A1)},
        {"sinDeg(45)", MathUtils::sinDeg(45), fromBits(0x3F350DD6)},
        {"cosDeg(45)", MathUtils::cosDeg(45), 0.7069712f},
    });
}

// These are approximations, and their error is part of the expected values: atan(0) is a tiny
// positive number instead of 0, and so is asin(0). The ends of the range are exact, such as
// acos(1) = 0 and asin(1) = HALF_PI. Two infinite arguments are treated like a pair of ones with
// the same signs.
TEST(MathUtilsTest, ArcFunctions) {
    expectSameBits({
        {"atan2(0, 0)", MathUtils::atan2(0, 0), 0},
        {"atan2(1, 0)", MathUtils::atan2(1, 0), MathUtils::HALF_PI},
        {"atan2(-1, 0)", MathUtils::atan2(-1, 0), -MathUtils::HALF_PI},
        {"atan2(1, 1)", MathUtils::atan2(1, 1), fromBits(0x3F490FDB)},
        {"atan2(1, -1)", MathUtils::atan2(1, -1), fromBits(0x4016CBE4)},
        {"atan2(0, 1)", MathUtils::atan2(0, 1), fromBits(0x35DF41E7)},
        {"atan2(0, -1)", MathUtils::atan2(0, -1), fromBits(0x40490FD4)},
        {"atan2(inf, inf)", MathUtils::atan2(INF, INF), fromBits(0x3F490FDB)},
        {"atan2(inf, -inf)", MathUtils::atan2(INF, -INF), fromBits(0x4016CBE4)},
        {"atan2(inf, 1)", MathUtils::atan2(INF, 1), MathUtils::HALF_PI},
        {"atan2(-inf, 1)", MathUtils::atan2(-INF, 1), -MathUtils::HALF_PI},
        {"atan2(-inf, -inf)", MathUtils::atan2(-INF, -INF), fromBits(0xC016CBE4)},
        {"atan(0)", MathUtils::atan(0), fromBits(0x35DF41E7)},
        {"atan(inf)", MathUtils::atan(INF), fromBits(0x3FC90FCD)},
        {"acos(1)", MathUtils::acos(1), 0},
        {"acos(-1)", MathUtils::acos(-1), MathUtils::PI},
        {"acos(0)", MathUtils::acos(0), fromBits(0x3FC90DA4)},
        {"asin(0)", MathUtils::asin(0), fromBits(0x388DC000)},
        {"asin(1)", MathUtils::asin(1), MathUtils::HALF_PI},
        {"asin(-1)", MathUtils::asin(-1), -MathUtils::HALF_PI},
        {"acos(0.5)", MathUtils::acos(0.5f), fromBits(0x3F86090F)},
    });
    EXPECT_EQ(MathUtils::atan2(NaN, 1), MathUtils::atan2(-1, 1)); // a NaN quotient counts as -1
    // Unlike a NaN in the first argument, a NaN in the second comes through as NaN.
    EXPECT_TRUE(std::isnan(MathUtils::atan2(1, NaN)));
    EXPECT_TRUE(std::isnan(MathUtils::atan(NaN)));
    // No angle has a cosine of 2.
    EXPECT_TRUE(std::isnan(MathUtils::acos(2)));
    EXPECT_TRUE(std::isnan(MathUtils::asin(NaN)));
    EXPECT_TRUE(std::signbit(MathUtils::atanUnchecked(-0.0))); // the sign of -0.0 is copied
}

// floor adds 16384, cuts to an integer and subtracts 16384 again, which is right only while the
// sum is not negative. -2.1 becomes 16381.9, then 16381, then -3. -20000.5 becomes -3616.5, is cut
// upward to -3616 and ends at -20000 instead of -20001. round adds a further half, so ties go up
// and -2.5 gives -2. For 1e10 the conversion stops at the integer limit before the offset is
// removed, and ceil, which works on the negated value, wraps round to a negative number.
TEST(MathUtilsTest, FloorCeilRound) {
    struct Case {
        const char *what;
        int32_t result;
        int32_t expected;
    } cases[] = {
        {"floor(2.7)", MathUtils::floor(2.7f), 2},
        {"floor(-0.5)", MathUtils::floor(-0.5f), -1},
        {"floor(-2.1)", MathUtils::floor(-2.1f), -3},
        {"floor(-20000.5)", MathUtils::floor(-20000.5f), -20000},
        {"floor(1e10)", MathUtils::floor(1e10f), 2147467263},
        {"ceil(2.1)", MathUtils::ceil(2.1f), 3},
        {"ceil(-2.1)", MathUtils::ceil(-2.1f), -2},
        {"ceil(1e10)", MathUtils::ceil(1e10f), -2147467264},
        {"round(2.5)", MathUtils::round(2.5f), 3},
        {"round(-2.5)", MathUtils::round(-2.5f), -2},
        {"round(-0.5)", MathUtils::round(-0.5f), 0},
        {"round(1e10)", MathUtils::round(1e10f), 2147467263},
        // NaN converts to 0 before the offset is taken off.
        {"floor(NaN)", MathUtils::floor(NaN), -16384},
        {"ceil(NaN)", MathUtils::ceil(NaN), 16384},
        {"round(NaN)", MathUtils::round(NaN), -16384},
        {"floorPositive(2.7)", MathUtils::floorPositive(2.7f), 2},
        {"ceilPositive(2.1)", MathUtils::ceilPositive(2.1f), 3},
        {"ceilPositive(2.00000005)", MathUtils::ceilPositive(std::nextafter(2.0f, 3.0f)), 3},
        {"ceilPositive(2)", MathUtils::ceilPositive(2.0f), 2},
        {"roundPositive(2.5)", MathUtils::roundPositive(2.5f), 3},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, c.expected);
    }
}

TEST(MathUtilsTest, ClampAndInterpolation) {
    // The casts choose the overload, so each integer width and both float widths are covered.
    EXPECT_EQ(MathUtils::clamp(int16_t(9), int16_t(0), int16_t(5)), 5);
    EXPECT_EQ(MathUtils::clamp(-3, 0, 5), 0);
    EXPECT_EQ(MathUtils::clamp(int64_t(3), int64_t(0), int64_t(5)), 3);
    EXPECT_EQ(MathUtils::clamp(2.5, 0.0, 1.0), 1.0);
    // Comparisons with NaN are false, so neither limit applies and a NaN value passes through. In
    // the next line NaN limits leave 7 unchanged for the same reason.
    EXPECT_TRUE(std::isnan(MathUtils::clamp(NaN, 0.0f, 1.0f)));
    EXPECT_EQ(MathUtils::clamp(7.0f, NaN, NaN), 7.0f);
    EXPECT_EQ(MathUtils::lerp(2, 4, 0.25f), 2.5f);
    EXPECT_EQ(MathUtils::norm(2, 4, 3), 0.5f);
    EXPECT_EQ(MathUtils::map(0, 10, 100, 200, 5), 150.0f);
    // The shorter way round: from 350 to 10 degrees passes 0.
    EXPECT_EQ(MathUtils::lerpAngleDeg(350, 10, 0.5f), 0.0f);
    // The short way from 10 to 350 is 20 degrees backwards, and a quarter of it leads to 5.
    EXPECT_EQ(MathUtils::lerpAngleDeg(10, 350, 0.25f), 5.0f);
    EXPECT_EQ(MathUtils::lerpAngleDeg(90, 180, 0.5f), 135.0f);
    const float a = MathUtils::lerpAngle(MathUtils::PI2 - 0.1f, 0.1f, 0.5f);
    // Halfway lies at the wrap point, where rounding may leave the angle just above 0 or just
    // below a full turn. Both are accepted.
    EXPECT_TRUE(a < 1e-5f || a > MathUtils::PI2 - 1e-5f) << a;
}

TEST(MathUtilsTest, PowersOfTwoAndTolerances) {
    // Zero goes up to 1, and exact powers stay as they are. Past 2^30 the next power is 2^31,
    // which does not fit and shows as INT32_MIN, while a negative input such as -5 ends at 0.
    const std::pair<int32_t, int32_t> next[] = {
        {0, 1}, {1, 1}, {5, 8}, {1024, 1024}, {1025, 2048}, {-5, 0}, {(1 << 30) + 1, INT32_MIN}};
    for (auto [in, out] : next) {
        SCOPED_TRACE(in);
        EXPECT_EQ(MathUtils::nextPowerOfTwo(in), out);
    }
    EXPECT_FALSE(MathUtils::isPowerOfTwo(0));
    EXPECT_TRUE(MathUtils::isPowerOfTwo(64));
    EXPECT_FALSE(MathUtils::isPowerOfTwo(65));
    // INT32_MIN has a single bit set and therefore counts, although it is negative.
    EXPECT_TRUE(MathUtils::isPowerOfTwo(INT32_MIN));
    // The tolerance itself is included, as the call with 0.5 and 0.5 also shows.
    EXPECT_TRUE(MathUtils::isZero(0.000001f));
    EXPECT_FALSE(MathUtils::isZero(NaN));
    EXPECT_TRUE(MathUtils::isZero(0.5f, 0.5f));
    // The difference of about 0.0000019 exceeds the default tolerance of 0.000001.
    EXPECT_FALSE(MathUtils::isEqual(1, 1.0000019f));
    EXPECT_TRUE(MathUtils::isEqual(1, 1.4f, 0.5f));
    EXPECT_EQ(MathUtils::log2(8), 3.0f);
    // The base comes first. The quotient is formed in double and rounded to float once.
    EXPECT_EQ(MathUtils::log(10, 1000), static_cast<float>(std::log(1000.0) / std::log(10.0)));
}

// Seeds the shared generator with 0 before each test, so the expected numbers are fixed, and lets
// a test count how many outputs were drawn.
class MathUtilsRandomTest : public ::testing::Test {
protected:
    void SetUp() override { MathUtils::random_().setSeed(0); }
    // The generator outlives the test, so the fixed seed should not carry over into others.
    void TearDown() override { MathUtils::resetRandom(); }
    // How many outputs were drawn since the seed, by replaying a fresh generator.
    static int drawsSinceSeedZero() {
        RandomXS128 replay(0);
        // The states are compared before stepping, so 0 means nothing was drawn. A count of 1000
        // or more, or a state that does not stem from seed 0, ends in -1.
        for (int n = 0; n < 1000; n++) {
            // The generator's state is two 64-bit words, and only both together fix its position.
            if (replay.getState(0) == MathUtils::random_().getState(0) &&
                replay.getState(1) == MathUtils::random_().getState(1))
                return n;
            replay.nextLong();
        }
        return -1;
    }
};

TEST_F(MathUtilsRandomTest, IntegerRangesDrawOnce) {
    EXPECT_EQ(MathUtils::random(5), 4); // nextInt(6) of seed 0
    // Both ends are included, so the bound is 15 - 10 + 1 = 6 and the result is 10 plus the second
    // draw.
    EXPECT_EQ(MathUtils::random(10, 15), 14);
    EXPECT_EQ(drawsSinceSeedZero(), 2);
    MathUtils::random_().setSeed(0);
    // A range with a single value still takes one output, which keeps the sequence independent of
    // the bounds.
    EXPECT_EQ(MathUtils::random(5, 5), 5);
    EXPECT_EQ(drawsSinceSeedZero(), 1);
    MathUtils::random_().setSeed(0);
    // The bound is the argument plus one: -1 gives 0, and INT32_MAX wraps to a negative number.
    // Neither is a valid bound.
    for (int32_t bad : {-1, INT32_MAX}) {
        SCOPED_TRACE(bad);
        try {
            MathUtils::random(bad);
            FAIL() << "expected an error";
        } catch (const ArgumentException &e) {
            EXPECT_STREQ(e.what(), "n must be positive");
        }
    }
    // A reversed range gives 4 - 5 + 1 = 0 as its bound and is refused too.
    EXPECT_THROW(MathUtils::random(5, 4), ArgumentException);
    // The refusals came before a draw, so the generator has not moved.
    EXPECT_EQ(drawsSinceSeedZero(), 0);
}

TEST_F(MathUtilsRandomTest, LongRanges) {
    // This is the first 64-bit output after seeding with 0, which is why the seed is set again
    // before each call below. Its high word is about 0.159 of 2^32, so a bound of 10 gives 1 and
    // the first result is 11.
    const uint64_t r = 0x28D01376A138A279ULL;
    // For a bound below 2^32 the result is the high word of r times the bound.
    EXPECT_EQ(MathUtils::random(int64_t(10), int64_t(19)), 10 + static_cast<int64_t>(((r >> 32) * 10) >> 32));
    MathUtils::random_().setSeed(0);
    // Unlike the 32-bit version, this one accepts reversed limits and gives the same number as 10
    // to 19.
    EXPECT_EQ(MathUtils::random(int64_t(19), int64_t(10)), 10 + static_cast<int64_t>(((r >> 32) * 10) >> 32));
    MathUtils::random_().setSeed(0);
    // With the upper end included, the bound is 8.
    EXPECT_EQ(MathUtils::random(int64_t(7)), static_cast<int64_t>(((r >> 32) * 8) >> 32));
    MathUtils::random_().setSeed(0);
    EXPECT_EQ(MathUtils::random(int64_t(5), int64_t(5)), 5);
    EXPECT_EQ(drawsSinceSeedZero(), 1);
    MathUtils::random_().setSeed(0);
    // Bound 2^32 + 1 exercises the high-by-low and low-by-high terms.
    const int64_t big = MathUtils::random(int64_t(0), int64_t(1) << 32);
    const uint64_t rh = r >> 32, rl = r & 0xFFFFFFFF;
    // Both words of the bound are 1, so the two shifted terms are 0 and the result is simply the
    // high word of r.
    EXPECT_EQ(big, static_cast<int64_t>(((rh * 1) >> 32) + ((rl * 1) >> 32) + rh * 1));
}

TEST_F(MathUtilsRandomTest, FloatsBooleansAndSigns) {
    EXPECT_EQ(bitsOf(MathUtils::random()), 0x3E23404Cu);
    // The float literal picks the overload that scales a fraction. This is the second draw, and
    // the next line uses the third.
    EXPECT_EQ(MathUtils::random(10.0f), fromBits(0x3F692A36) * 10.0f);
    EXPECT_EQ(MathUtils::random(2.0f, 4.0f), 2.0f + fromBits(0x3F73A5AB) * 2.0f);
    MathUtils::random_().setSeed(0);
    EXPECT_TRUE(MathUtils::randomBoolean());
    EXPECT_TRUE(MathUtils::randomBoolean(0.92f));  // 0.9108 < 0.92
    EXPECT_FALSE(MathUtils::randomBoolean(0.95f)); // 0.9517 >= 0.95
    // The comparison with NaN is false whatever was drawn, but the draw still happens, which makes
    // four in all.
    EXPECT_FALSE(MathUtils::randomBoolean(NaN));
    EXPECT_EQ(drawsSinceSeedZero(), 4);
    MathUtils::random_().setSeed(0);
    // The three low words are negative, positive, positive.
    EXPECT_EQ(MathUtils::randomSign(), -1);
    EXPECT_EQ(MathUtils::randomSign(), 1);
    EXPECT_EQ(MathUtils::randomSign(), 1);
}

TEST_F(MathUtilsRandomTest, Triangular) {
    // The first three fractions after seeding with 0, about 0.159, 0.911 and 0.952.
    const float f1 = fromBits(0x3E23404C), f2 = fromBits(0x3F692A36), f3 = fromBits(0x3F73A5AB);
    // The difference of two even draws lies between -1 and 1 and favours values near 0.
    EXPECT_EQ(MathUtils::randomTriangular(), f1 - f2);
    EXPECT_EQ(drawsSinceSeedZero(), 2);
    MathUtils::random_().setSeed(0);
    // This takes two draws again, so the call below it, made without a new seed, works with f3.
    EXPECT_EQ(MathUtils::randomTriangular(3.0f), (f1 - f2) * 3.0f);
    // u = f3 lies above the mode's share, so the upper branch is taken.
    EXPECT_EQ(MathUtils::randomTriangular(0.0f, 2.0f), 2.0f - std::sqrt((2.0f * (1.0f - f3)) * (2.0f - 1.0f)));
    MathUtils::random_().setSeed(0);
    // The mode 1 splits the range 0 to 2 at a share of 0.5. Since f1 is below that, the lower
    // branch applies and gives the root of 2 * 0.159 * 1, about 0.565. This form needs one draw,
    // not two.
    EXPECT_EQ(MathUtils::randomTriangular(0.0f, 2.0f, 1.0f), 0.0f + std::sqrt((2.0f * f1) * 1.0f));
    EXPECT_EQ(drawsSinceSeedZero(), 1);
}
