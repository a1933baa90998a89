/*
 * Checks number helpers on inputs where the plain C++ operators are undefined or depend on
 * compiler and CPU: out-of-range casts, overflowing signed arithmetic, oversized shift counts,
 * division of the minimum by -1, NaN and signed zeros. The tests feed literal edge values to the
 * helpers and compare against fixed results, so no state passes from one test to another. The
 * multiply-add test instead checks how this file itself was compiled.
 */
#include "vuz/utils/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vuz/utils/Exceptions.h"

using namespace vuz;

TEST(NumbersTest, ToIntTruncatesSaturatesAndMapsNaN) {
    // A cast from double to int is undefined for NaN and for values that do not fit, so the
    // expected rule is explicit: drop the fraction, clamp to the nearer limit, map NaN to 0.
    struct Case {
        double in;
        int32_t out;
    } cases[] = {
        {1.9, 1},
        {-1.9, -1},
        {1e10, std::numeric_limits<int32_t>::max()},
        {-1e10, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max()},
        {2147483647.5, std::numeric_limits<int32_t>::max()},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(toInt(c.in), c.out);
    }
    EXPECT_EQ(toLong(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(toLong(-1e30), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(toLong(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(NumbersTest, WrappingAndShifts) {
    EXPECT_EQ(wrapAdd(std::numeric_limits<int32_t>::max(), 1), std::numeric_limits<int32_t>::min());
    // 0x10000 squared is 2^32, whose low 32 bits are zero.
    EXPECT_EQ(wrapMul(int32_t(0x10000), int32_t(0x10000)), 0);
    EXPECT_EQ(wrapNeg(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(wrapMul(int64_t(0x100000000LL), int64_t(0x100000000LL)), 0);
    // With all bits set and zeros shifted in, the top four bits remain: 0b1111 = 15.
    EXPECT_EQ(ushr(int32_t(-1), 28), 15);
    EXPECT_EQ(ushr(int32_t(-1), 32), -1); // only the low five bits of the count
    EXPECT_EQ(ushr(int64_t(-1), 60), 15);
    EXPECT_EQ(shl(int32_t(1), 31), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(sar(int32_t(-8), 1), -4);
}

TEST(NumbersTest, DivisionChecksZeroAndWrapsMinByMinusOne) {
    EXPECT_THROW(divide(int32_t(1), int32_t(0)), ArithmeticException);
    EXPECT_THROW(remainder(int64_t(1), int64_t(0)), ArithmeticException);
    // The true quotient, 2^31, does not fit in an int32_t, so it wraps back to the minimum.
    EXPECT_EQ(divide(std::numeric_limits<int32_t>::min(), int32_t(-1)), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(remainder(std::numeric_limits<int32_t>::min(), int32_t(-1)), 0);
    // Rounding toward zero keeps quotient * divisor + remainder equal to the dividend: -3 * 2 + -1
    // = -7.
    EXPECT_EQ(divide(int32_t(-7), int32_t(2)), -3);
    EXPECT_EQ(remainder(int32_t(-7), int32_t(2)), -1);
}

TEST(NumbersTest, FloatTotalOrder) {
    EXPECT_LT(compareFloat(-0.0f, 0.0f), 0);
    EXPECT_GT(compareFloat(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(compareFloat(std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()), 0);
}

// Built for a CPU with fused multiply-add, the compiler would contract a*b+c into one rounding unless
// contraction is off; seeded content depends on the two separate roundings.
__attribute__((target("fma"), noinline)) static float multiplyAdd(float a, float b, float c) {
    return a * b + c;
}
__attribute__((noinline)) static float multiplyAddPlain(float a, float b, float c) {
    return a * b + c;
}

TEST(NumbersTest, MultiplyAddIsNeverFused) {
    float a = 1.0f + 0x1p-13f; // a*a = 1 + 2^-12 + 2^-26, which rounds to 1 + 2^-12 in single precision
    // This cancels the rounded product exactly; a fused operation would keep the 2^-26 and return
    // it instead of 0.
    float c = -(1.0f + 0x1p-12f);
    EXPECT_EQ(multiplyAddPlain(a, a, c), 0.0f);
    // The FMA build of the function may use instructions an older CPU lacks, so support is tested
    // at run time before calling it.
    if (__builtin_cpu_supports("fma")) {
        EXPECT_EQ(multiplyAdd(a, a, c), 0.0f);
    }
}

TEST(NumbersTest, FloatMinMaxLetNaNWinAndOrderSignedZeros) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(minFloat(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(minFloat(1.0f, nan)));
    EXPECT_TRUE(std::isnan(maxFloat(1.0f, nan)));
    // The two zeros compare equal, so the sign bit is what tells them apart.
    EXPECT_TRUE(std::signbit(minFloat(0.0f, -0.0f)));
    EXPECT_TRUE(std::signbit(minFloat(-0.0f, 0.0f)));
    EXPECT_FALSE(std::signbit(maxFloat(-0.0f, 0.0f)));
    EXPECT_FALSE(std::signbit(maxFloat(0.0f, -0.0f)));
    EXPECT_EQ(minFloat(2.0, 3.0), 2.0);
    EXPECT_EQ(maxFloat(2.0f, 3.0f), 3.0f);
}
