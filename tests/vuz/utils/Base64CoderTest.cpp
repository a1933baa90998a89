/*
 * Checks Base64 encoding and decoding against fixed texts in the regular and URL-safe alphabets,
 * in one piece and in lines, and checks which input is refused. Plain text becomes signed bytes
 * before it reaches the byte-based calls, and most results are compared in both directions. Bad
 * input to the decoder is matched by its exact message, so the wording is part of what is tested.
 */
#include "vuz/utils/Base64Coder.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {
namespace {

std::vector<int8_t> asciiBytes(std::string_view text) {
    return std::vector<int8_t>(text.begin(), text.end());
}

TEST(Base64CoderTest, EncodesTheRfc4648VectorsInBothAlphabets) {
    const std::pair<const char *, const char *> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto &[plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        for (const auto *map : {&Base64Coder::regularMap(), &Base64Coder::urlsafeMap()}) {
            EXPECT_EQ(Base64Coder::encode(asciiBytes(plain), *map), encoded);
            EXPECT_EQ(Base64Coder::decode(encoded, *map), asciiBytes(plain));
        }
        EXPECT_EQ(Base64Coder::encodeString(plain), encoded);
        EXPECT_EQ(Base64Coder::decodeString(encoded), plain);
    }
    // The bits of FB FF split into the six-bit values 62, 63 and 60. The first two are where the
    // alphabets differ, and no vector above produces them.
    std::vector<int8_t> high = {static_cast<int8_t>(0xFB), static_cast<int8_t>(0xFF)};
    EXPECT_EQ(Base64Coder::encode(high), "+/8=");
    EXPECT_EQ(Base64Coder::encode(high, Base64Coder::urlsafeMap()), "-_8=");
    EXPECT_EQ(Base64Coder::decode("-_8=", Base64Coder::urlsafeMap()), high);
    // The count stops the encoder after four of the six bytes, so this equals the encoding of
    // "foob".
    EXPECT_EQ(Base64Coder::encode(asciiBytes("foobar"), 4), "Zm9vYg==");
    EXPECT_EQ(Base64Coder::encodeString("\xC3\xA9", true), "w6k=");
}

TEST(Base64CoderTest, EncodesInLinesWithASeparatorAfterEach) {
    std::vector<int8_t> bytes(58, 'x');
    // 57 bytes make 19 groups of three, so 76 characters and the newline. The 58th byte then opens
    // a second line at index 77.
    std::string lines = Base64Coder::encodeLines(std::vector<int8_t>(bytes.begin(), bytes.begin() + 57));
    EXPECT_EQ(lines.size(), 77u);
    EXPECT_EQ(lines.back(), '\n');
    lines = Base64Coder::encodeLines(bytes);
    EXPECT_EQ(lines.substr(77), "eA==\n");
    EXPECT_EQ(Base64Coder::encodeLines({}), "");
    EXPECT_EQ(Base64Coder::decodeLines(lines), bytes);
    // Four characters per line hold three input bytes, so "abc" and "d" land on separate lines.
    EXPECT_EQ(Base64Coder::encodeLines(asciiBytes("abcd"), 0, 4, 4, "|", Base64Coder::regularMap()), "YWJj|ZA==|");
    // A line of one character has no room for a whole group of four.
    EXPECT_THROW(Base64Coder::encodeLines(bytes, 0, 58, 1, "\n", Base64Coder::regularMap()), ArgumentException);
}

TEST(Base64CoderTest, RefusesWhatIsNotWholeGroupsOfTheAlphabet) {
    // Length is judged before content: the newline makes the second text nine units long, and the
    // length message wins over the illegal character.
    const std::pair<const char *, const char *> cases[] = {
        {"Zm9vY", "Length of Base64 encoded input string is not a multiple of 4."},
        {"Zm9v\nYg==", "Length of Base64 encoded input string is not a multiple of 4."},
        {"Zm=v", "Illegal character in Base64 encoded data."},
        {"Z===", "Illegal character in Base64 encoded data."},
        {"-_8=", "Illegal character in Base64 encoded data."},
        // The length counts UTF-16 units, not UTF-8 bytes: e-acute is one unit, an emoji two.
        {"Zm9\xC3\xA9", "Illegal character in Base64 encoded data."},
        {"Zm\xC3\xA9", "Length of Base64 encoded input string is not a multiple of 4."},
        {"Zm\xF0\x9F\x98\x80", "Illegal character in Base64 encoded data."},
        {"Zm9v\xF0\x9F\x98\x80", "Length of Base64 encoded input string is not a multiple of 4."},
    };
    for (const auto &[text, message] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(test::errorMessageOf([&] { Base64Coder::decode(text); }), message);
    }
    EXPECT_THROW(Base64Coder::decode("+/8=", Base64Coder::urlsafeMap()), ArgumentException);
    // A range is counted in units too: after the e-acute, the four units "Zm9v".
    EXPECT_EQ(Base64Coder::decode("\xC3\xA9Zm9v", 1, 4, Base64Coder::regularMap()), asciiBytes("foo"));
}

} // namespace
} // namespace vuz
