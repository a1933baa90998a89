/*
 * Checks how numbers and strings are turned into text and back. Tables fix the exact spelling of
 * chosen floats and doubles, then sampled bit patterns go through toText and the matching parser
 * and must come back bit for bit. The other tests pin accepted and refused number syntax, and
 * string hashing, ordering and case mapping that work on UTF-16 units although most inputs are
 * UTF-8 bytes.
 */
#include "vuz/utils/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"

using namespace vuz;

// Plain notation holds from 0.001 up to but not including 1.0E7, so rows sit on both sides of each
// bound: 9999999.0 stays plain while 1.0E7 gets an exponent. A digit follows the point even for
// whole numbers, and negative zero keeps its sign.
TEST(TextTest, FloatTextTable) {
    struct Case {
        float value;
        const char *text;
    } cases[] = {
        {1.0f, "1.0"},
        {0.1f, "0.1"},
        {100.0f, "100.0"},
        {-2.5f, "-2.5"},
        {9999999.0f, "9999999.0"},
        {1.0E7f, "1.0E7"},
        {1.2345678E7f, "1.2345678E7"},
        {0.001f, "0.001"},
        {1.0E-4f, "1.0E-4"},
        {0.00123f, "0.00123"},
        {std::numeric_limits<float>::denorm_min(), "1.4E-45"},
        {std::numeric_limits<float>::max(), "3.4028235E38"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "1.6777216E7"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toText(c.value), c.text);
    }
}

// The bounds for the exponent are the same as for float, but more digits may be needed: a third
// takes sixteen here and eight as a float. The smallest value prints as 4.9E-324, although 5E-324
// would read back to the same bits.
TEST(TextTest, DoubleTextTable) {
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {1.0, "1.0"},
        {0.1, "0.1"},
        {1.0E7, "1.0E7"},
        {9999999.0, "9999999.0"},
        {123456789.0, "1.23456789E8"},
        {0.001, "0.001"},
        {1.0E-4, "1.0E-4"},
        {std::numeric_limits<double>::denorm_min(), "4.9E-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
        {-0.0, "-0.0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {1.0 / 3.0, "0.3333333333333333"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toText(c.value), c.text);
    }
}

TEST(TextTest, IntegerText) {
    EXPECT_EQ(toText(int32_t(0)), "0");
    EXPECT_EQ(toText(std::numeric_limits<int32_t>::min()), "-2147483648");
    EXPECT_EQ(toText(std::numeric_limits<int64_t>::max()), "9223372036854775807");
    // Hex shows the two's complement bits without a sign or leading zeros, so -1 fills all eight
    // digits and 255 needs two.
    EXPECT_EQ(toHexString(int32_t(-1)), "ffffffff");
    EXPECT_EQ(toHexString(int32_t(255)), "ff");
    EXPECT_EQ(toText(true), "true");
}

// Compares bits rather than floats, since 0.0f == -0.0f would hide a lost sign. A failed ASSERT
// leaves only this helper, so the calling loop goes on to the next pattern.
static void expectFloatReadsBack(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    // Many bit patterns are NaN but they share one text, so their exact bits cannot come back.
    if (std::isnan(f)) return;
    std::string text = toText(f);
    float back = parseFloat(text);
    uint32_t backBits;
    std::memcpy(&backBits, &back, 4);
    ASSERT_EQ(backBits, bits) << text;
}

TEST(TextTest, FloatTextReadsBackOverSampledBitPatterns) {
    // The counter is 64 bits wide because a 32-bit one could never exceed 0xFFFFFFFF and the loop
    // would not end. The step is just under 65536, so the low half changes along with the high
    // half: 0, 0xFFF1, 0x1FFE2.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 65521)
        expectFloatReadsBack(static_cast<uint32_t>(bits));
    // The fixed seed gives the same patterns on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 200000; i++)
        expectFloatReadsBack(random());
}

// Run by hand with --gtest_also_run_disabled_tests: every float bit pattern.
TEST(TextTest, DISABLED_FloatTextReadsBackForEveryBitPattern) {
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits++)
        expectFloatReadsBack(static_cast<uint32_t>(bits));
}

TEST(TextTest, DoubleTextReadsBack) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 200000; i++) {
        uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, 8);
        if (std::isnan(d)) continue;
        // The ASSERT stands in the test body itself, so the first mismatch ends the whole loop.
        ASSERT_EQ(rawBits(parseDouble(toText(d))), rawBits(d)) << toText(d);
    }
}

TEST(TextTest, ParseNumbers) {
    EXPECT_EQ(parseFloat("1.5"), 1.5f);
    // Floats allow surrounding whitespace and a type suffix. Integers do not: " 1" is refused by
    // parseInt below.
    EXPECT_EQ(parseFloat(" -2.5f \n"), -2.5f);
    EXPECT_EQ(parseFloat("+3"), 3.0f);
    EXPECT_EQ(parseFloat(".5"), 0.5f);
    EXPECT_EQ(parseFloat("1e3"), 1000.0f);
    EXPECT_TRUE(std::isnan(parseFloat("NaN")));
    EXPECT_EQ(parseFloat("-Infinity"), -std::numeric_limits<float>::infinity());
    // A value beyond the float range becomes infinity instead of raising an error.
    EXPECT_EQ(parseFloat("1e60"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(parseDouble("0.1"), 0.1);
    // The minimum has no positive counterpart in 32 bits, so parsing the digits as a positive
    // int32_t and negating afterwards would overflow.
    EXPECT_EQ(parseInt("-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(parseInt("+17"), 17);
    EXPECT_EQ(parseInt("ff", 16), 255);
    EXPECT_EQ(parseLong("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    // Each of these lacks a digit where one is needed or has characters left over; a lone "f" is a
    // suffix without a number.
    for (const char *bad : {"", " ", "abc", "1e", "1.2.3", "--1", "0x", "f", "1 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseFloat(bad), NumberFormatException);
    }
    // The two long numbers lie one past either end of the int32_t range, and unlike the float
    // parser this one raises an error for them.
    for (const char *bad : {"", "-", "+", "2147483648", "-2147483649", "1.0", " 1", "12a"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseInt(bad), NumberFormatException);
    }
    try {
        parseInt("x1");
        FAIL();
    } catch (const NumberFormatException &e) {
        EXPECT_STREQ(e.what(), "For input string: \"x1\"");
    }
}

// The expected values follow h = 31 * h + unit, starting from 0: "abc" gives (97 * 31 + 98) * 31 +
// 99 = 96354. Hashing the UTF-8 bytes would differ as soon as a character is not ASCII.
TEST(TextTest, StringHashRunsOverUtf16Units) {
    EXPECT_EQ(stringHash(""), 0);
    EXPECT_EQ(stringHash("abc"), 96354);
    EXPECT_EQ(stringHash("\xC3\xA9"), 233);                                // é
    EXPECT_EQ(stringHash("\xE6\x97\xA5\xE6\x9C\xAC"), 26085 * 31 + 26412); // 日本
    EXPECT_EQ(stringHash("\xF0\x9F\x98\x80"), 0xD83D * 31 + 0xDE00);       // one emoji, two units
    EXPECT_EQ(stringHash(u"abc"), 96354);
    // Wraps instead of overflowing.
    EXPECT_EQ(stringHash("polygenelubricants"), std::numeric_limits<int32_t>::min());
    // ASCII runs of every length, before and after other units, hash as their UTF-16 form does.
    for (std::string text : {"abcd", "abcdefg", "ab\xC3\xA9xcdefghij", "abcdefgh\xE6\x97\xA5xyz", "entity/123/45"}) {
        // In the list above, the x after \xA9 also ends the hex escape; a c directly behind it
        // would be read as another hex digit.
        SCOPED_TRACE(text);
        EXPECT_EQ(stringHash(text), stringHash(std::u16string_view(toUtf16(text))));
    }
}

TEST(TextTest, Utf16RoundTrip) {
    // One character each of one, two, three and four UTF-8 bytes: ten bytes become five units, as
    // the last one needs a surrogate pair.
    std::string text = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";
    std::u16string units = toUtf16(text);
    EXPECT_EQ(units, (std::u16string{u'a', 0xE9, 0x65E5, 0xD83D, 0xDE00}));
    EXPECT_EQ(toUtf8(units), text);
    // Malformed bytes become replacement characters rather than reading past the end.
    EXPECT_EQ(toUtf16("\xE6\x97"), (std::u16string{0xFFFD, 0xFFFD}));
    // A lone surrogate survives a round trip.
    std::u16string lone{u'x', 0xD800};
    EXPECT_EQ(toUtf16(toUtf8(lone)), lone);
}

// Only the sign of the result is checked. In the last case the units are 0xFF21 against 0xD83D,
// while the UTF-8 bytes start with 0xEF against 0xF0, so a plain byte comparison would give the
// opposite order.
TEST(TextTest, CompareStringsByUtf16Units) {
    EXPECT_LT(compareStrings("a", "b"), 0);
    EXPECT_GT(compareStrings("ab", "a"), 0);
    EXPECT_EQ(compareStrings("x", "x"), 0);
    // U+FF21 sorts above a surrogate pair in UTF-16 order although its code point is lower.
    EXPECT_GT(compareStrings("\xEF\xBC\xA1", "\xF0\x9F\x98\x80"), 0);
}

TEST(TextTest, CaseMapping) {
    EXPECT_EQ(toUpperCase(u'a'), u'A');
    EXPECT_EQ(toLowerCase(u'\u00C9'), u'\u00E9');
    EXPECT_EQ(toUpperCase(u'\u0437'), u'\u0417'); // Cyrillic
    EXPECT_EQ(toUpperCase(u'\u00DF'), u'\u00DF'); // ß has no single-unit upper case
    EXPECT_EQ(toUpperCase(u'1'), u'1');
    // Half of a surrogate pair is not a character by itself and must come back unchanged.
    EXPECT_EQ(toUpperCase(char16_t(0xD83D)), char16_t(0xD83D));
}
