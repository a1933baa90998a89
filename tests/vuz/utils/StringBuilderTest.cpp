/*
 * Pins down the contract of StringBuilder through its public methods: content, length, capacity
 * growth and the exact errors. Content is compared either as UTF-8 text through toString or as raw
 * UTF-16 units through the units helper, which also shows zeros and unpaired surrogates. Refused
 * calls mostly go through expectRefused, which checks both the error and that the builder kept its
 * content and capacity. Larger tests run tables of cases under SCOPED_TRACE, so a failure names
 * the case it came from. Several expected capacities follow from the growth rules, so changing a
 * rule means working those numbers out again.
 */
#include "vuz/utils/StringBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {
namespace {

const std::u16string pair16 = u"\U0001F600"; // one code point as a high and a low surrogate
// Both halves are read from pair16 during dynamic initialization, which runs in declaration order
// within one file, so these two lines must stay below it.
const char16_t high = pair16[0];
const char16_t low = pair16[1];

// Copies exactly length() units, because the storage behind getValue() can be longer than the
// content. Passing the count also keeps embedded zero units, which a terminator-based copy would
// stop at.
std::u16string units(const StringBuilder &builder) {
    return std::u16string(builder.getValue().data(), builder.length());
}

// Runs action, expecting error type E with exactly the given message (or none), and the builder unchanged.
template <class E>
void expectRefused(StringBuilder &builder, const std::function<void()> &action, std::optional<std::string> message) {
    // The content is copied before the action runs, since a view into the builder would follow any
    // change the action made and the comparison would prove nothing.
    std::u16string before = units(builder);
    int32_t capacity = builder.capacity();
    try {
        action();
        // This failure is non-fatal, so the unchanged-state checks below still run when the action
        // wrongly succeeds.
        ADD_FAILURE() << "no error";
    } catch (const E &error) {
        // An empty optional demands an error that carries no message. It does not mean that any
        // message will do.
        EXPECT_EQ(error.getMessage(), message);
    }
    EXPECT_EQ(units(builder), before);
    EXPECT_EQ(builder.capacity(), capacity);
}

// An Object that is not a StringBuilder. It serves to show that appending an object uses its
// toString, and that a builder never equals an object of another type.
class ClassWithText : public Object {
public:
    std::string toString() const override { return "text form"; }
};

TEST(StringBuilderTest, ConstructionSetsContentAndCapacity) {
    EXPECT_EQ(StringBuilder().capacity(), 16);
    EXPECT_EQ(StringBuilder(0).capacity(), 0);
    EXPECT_THROW(StringBuilder(-1), ArgumentException);

    StringBuilder fromText("h\u00e9llo");
    EXPECT_EQ(fromText.toString(), "h\u00e9llo");
    EXPECT_EQ(fromText.length(), 5);
    // The capacity is the text's length in UTF-16 units plus 16: 5 + 16 = 21. The accented letter
    // counts as one unit although it takes two bytes in UTF-8.
    EXPECT_EQ(fromText.capacity(), 21);

    fromText.setLength(2);
    // A copy is sized from the current length, 2 + 16 = 18, not from the source's capacity of 21.
    // The append that follows shows that the two builders do not share storage.
    StringBuilder copy(fromText);
    EXPECT_EQ(copy.toString(), "h\u00e9");
    EXPECT_EQ(copy.capacity(), 18);
    copy.append('x');
    EXPECT_EQ(fromText.toString(), "h\u00e9");
}

TEST(StringBuilderTest, GrowthRules) {
    StringBuilder oneByOne;
    // The first 16 appends fill the default capacity. The 17th grows it by half plus 2: 16 + 8 + 2
    // = 26.
    for (int i = 0; i < 17; i++)
        oneByOne.append(u'a');
    EXPECT_EQ(oneByOne.capacity(), 26);

    StringBuilder ensured;
    // ensureCapacity does nothing when the request already fits. Otherwise it takes the larger of
    // the request and twice the capacity plus 2: 17 gives 16 * 2 + 2 = 34, while 100 beats 34 * 2
    // + 2 = 70 and is used as it is.
    ensured.ensureCapacity(10);
    EXPECT_EQ(ensured.capacity(), 16);
    ensured.ensureCapacity(17);
    EXPECT_EQ(ensured.capacity(), 34);
    ensured.ensureCapacity(100);
    EXPECT_EQ(ensured.capacity(), 100);

    StringBuilder full(std::string(16, 'a'));
    // Trimming removes the 16 spare units, so the insert below has to grow the storage. Insertion
    // follows the doubling rule (16 * 2 + 2 = 34), not the gentler one that appending a char uses.
    full.trimToSize();
    EXPECT_EQ(full.capacity(), 16);
    full.insert(3, u'b');
    EXPECT_EQ(full.capacity(), 34);
    EXPECT_EQ(full.toString(), "aaab" + std::string(13, 'a'));

    // A bulk append grows to what it needs when that beats the 1.5 rule.
    StringBuilder small(2);
    // The half-again rule would give only 2 + 1 + 2 = 5, so the 8 units needed decide the
    // capacity.
    small.append("abcdefgh");
    EXPECT_EQ(small.capacity(), 8);
    // null reserves its four chars at once.
    StringBuilder forNull(1);
    forNull.append(static_cast<const StringBuilder *>(nullptr));
    EXPECT_EQ(forNull.capacity(), 4);
    // The integer writer grows char by char.
    StringBuilder digits(0);
    // Each step applies the half-again rule: 0 + 0 + 2 = 2 for the first digit, then 2 + 1 + 2 = 5
    // for the third, which leaves room for exactly five digits.
    digits.append(12345);
    EXPECT_EQ(digits.toString(), "12345");
    EXPECT_EQ(digits.capacity(), 5); // 0 -> 2 -> 5
}

TEST(StringBuilderTest, SetLengthZeroFillsAndTrimKeepsContent) {
    for (int32_t capacity : {16, 2}) {
        SCOPED_TRACE(capacity);
        StringBuilder builder(capacity);
        builder.append("abcd");
        // Shortening leaves the old 'c' and 'd' in the storage. Lengthening again must overwrite
        // them with zeros, or stale text would come back into view.
        builder.setLength(2);
        builder.setLength(5);
        // The explicit count of 5 is needed because the literal would otherwise end at its first
        // zero.
        EXPECT_EQ(units(builder), std::u16string(u"ab\0\0\0", 5));
    }
    StringBuilder builder("abc");
    builder.trimToSize();
    EXPECT_EQ(builder.capacity(), 3);
    EXPECT_EQ(builder.toString(), "abc");
}

// The width is a minimum number of digits and leaves out the minus sign, so -5 at width 3 becomes
// "-005". Longer numbers are never cut, as 123 at width 2 shows. The smallest int32 and int64
// values are written without padding, even at widths 15 and 30.
TEST(StringBuilderTest, IntegerText) {
    struct Case {
        int64_t value;
        bool isLong;
        int32_t width;
        char16_t fill;
        std::string expected;
    };
    const int64_t twoE18MinusOne = 1999999999999999999LL;
    Case cases[] = {
        {std::numeric_limits<int32_t>::min(), false, 15, u' ', "-2147483648"},
        {std::numeric_limits<int32_t>::max(), false, 0, u'0', "2147483647"},
        {0, false, 0, u'0', "0"},
        {7, false, 3, u' ', "  7"},
        {123, false, 2, u'0', "123"},
        {-5, false, 3, u'0', "-005"},
        {1000000000, false, 0, u'0', "1000000000"},
        {100, false, 1, u'x', "100"},
        {twoE18MinusOne, true, 0, u'0', "1999999999999999999"},
        {std::numeric_limits<int64_t>::max(), true, 0, u'0', "9223372036854775807"},
        {std::numeric_limits<int64_t>::min(), true, 30, u'0', "-9223372036854775808"},
        {-42, true, 4, u'0', "-0042"},
        {1000000000000000000LL, true, 0, u'0', "1000000000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        StringBuilder builder;
        // The flag picks the overload under test, because the 32-bit and 64-bit forms are separate
        // and the table holds both kinds of value as int64_t.
        if (c.isLong)
            builder.append(c.value, c.width, c.fill);
        else
            builder.append(static_cast<int32_t>(c.value), c.width, c.fill);
        EXPECT_EQ(builder.toString(), c.expected);
    }
    StringBuilder defaults;
    // Without a fill argument the padding is '0'. The text grows as "005", "005-12", "99005-12"
    // and finally "-199005-12".
    defaults.append(5, 3).append(int64_t{-12}).insert(0, 99).insert(0, int64_t{-1});
    EXPECT_EQ(defaults.toString(), "-199005-12");
}

TEST(StringBuilderTest, NumChars) {
    // The count includes the minus sign, so the smallest int32 needs 10 digits plus 1, and the
    // smallest int64 needs 19 plus 1. In radix 16, 255 takes two digits.
    EXPECT_EQ(StringBuilder::numChars(0, 10), 1);
    EXPECT_EQ(StringBuilder::numChars(-1, 10), 2);
    EXPECT_EQ(StringBuilder::numChars(99999, 10), 5);
    EXPECT_EQ(StringBuilder::numChars(std::numeric_limits<int32_t>::min(), 10), 11);
    EXPECT_EQ(StringBuilder::numChars(255, 16), 2);
    EXPECT_EQ(StringBuilder::numChars(std::numeric_limits<int64_t>::min(), 10), 20);
    EXPECT_THROW(StringBuilder::numChars(5, 0), ArithmeticException);
    // A radix of magnitude 1 never reaches zero: refused rather than looping.
    EXPECT_THROW(StringBuilder::numChars(5, 1), ArgumentException);
    EXPECT_THROW(StringBuilder::numChars(int64_t{5}, -1), ArgumentException);
}

TEST(StringBuilderTest, AppendForms) {
    StringBuilder builder;
    // Floating-point values always show a fraction digit, and 1e7 and 0.0001 are already written
    // with an exponent.
    builder.append(true).append(u'|').append(1.0f).append('|').append(1e7).append('|').append(-0.0001f);
    EXPECT_EQ(builder.toString(), "true|1.0|1.0E7|-1.0E-4");

    StringBuilder nulls;
    // The casts select the overloads, since a bare nullptr would not say which is meant. Each null
    // form adds the whole word "null"; the range 0, 1 given with the null builder on the next line
    // does not shorten it.
    nulls.append(std::optional<std::string>()).append(Ref<Object>()).append(static_cast<StringBuilder *>(nullptr));
    nulls.append(static_cast<const StringBuilder *>(nullptr), 0, 1).append(static_cast<const char *>(nullptr));
    EXPECT_EQ(nulls.toString(), "nullnullnullnullnull");

    StringBuilder objects;
    objects.append(make<ClassWithText>()).append(std::optional<std::string>("!")).append(make<StringBuilder>("sb"));
    objects.append(std::string("s")).append(u"16").append(size_t{7});
    EXPECT_EQ(objects.toString(), "text form!sbs167");

    StringBuilder separated;
    // The separator goes in front of the new text, and only when the builder already has content,
    // so lists come out without a leading or trailing comma.
    separated.append("x", ",");
    EXPECT_EQ(separated.toString(), "x");
    separated.append("y", ",");
    EXPECT_EQ(separated.toString(), "x,y");

    StringBuilder lines;
    lines.appendLine("a").appendLine(std::optional<std::string>());
    EXPECT_EQ(lines.toString(), "a\nnull\n");

    StringBuilder points;
    // 0x1F600 lies above 0xFFFF and is stored as two units; the others take one each. The highest
    // valid code point is 0x10FFFF, so 0x110000 is the first one refused, and the message prints
    // it in decimal.
    points.appendCodePoint('A').appendCodePoint(0x1F600).appendCodePoint(0xE9);
    EXPECT_EQ(units(points), u"A" + pair16 + u"\u00e9");
    expectRefused<ArgumentException>(
        points, [&] { points.appendCodePoint(0x110000); }, "Not a valid Unicode code point: 1114112");
    expectRefused<ArgumentException>(
        points, [&] { points.appendCodePoint(-1); }, "Not a valid Unicode code point: -1");
}

TEST(StringBuilderTest, AppendRanges) {
    const std::u16string array = u"abcd";
    StringBuilder builder;
    // For arrays the numbers are an offset and a count, so 1, 2 gives "bc", and an offset equal to
    // the size is fine with a count of 0. For text they are a start and an end in UTF-16 units, so
    // 1, 3 on the next line gives the accented letter and 'l'.
    builder.append(std::span<const char16_t>(array), 1, 2).append(std::span<const char16_t>(array), 4, 0);
    builder.append("h\u00e9llo", 1, 3);
    EXPECT_EQ(builder.toString(), "bc\u00e9l");

    struct Case {
        int32_t offset, count;
        std::string message;
    };
    // The offset is checked before the count, and each has its own message. The last case has a
    // valid offset, but 1 + 4 runs past the 4 units.
    Case cases[] = {{-1, 0, "Offset out of bounds: -1"},
                    {5, 0, "Offset out of bounds: 5"},
                    {1, -1, "Length out of bounds: -1"},
                    {1, 4, "Length out of bounds: 4"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        expectRefused<IndexException>(
            builder, [&] { builder.append(std::span<const char16_t>(array), c.offset, c.count); }, c.message);
    }
    // Text ranges are refused for a negative start, a reversed range or an end past the 5 units,
    // and these errors carry no message.
    for (auto [start, end] : {std::pair{-1, 1}, {2, 1}, {0, 6}, {0, -1}}) {
        SCOPED_TRACE(start);
        expectRefused<IndexException>(
            builder, [&] { builder.append("abcde", start, end); }, std::nullopt);
    }

    // A builder's range reads its backing storage, bounded by capacity rather than length.
    StringBuilder other(4);
    other.append("wxyz");
    // Only 'w' still counts as content, but "xyz" remains in the storage. The range 1, 3 reads it,
    // while 0, 5 goes past the capacity of 4 and is refused.
    other.setLength(1);
    StringBuilder target;
    target.append(other, 1, 3);
    EXPECT_EQ(target.toString(), "xyz");
    expectRefused<IndexException>(
        target, [&] { target.append(other, 0, 5); }, "Length out of bounds: 5");
}

TEST(StringBuilderTest, AppendsAndInsertsOfItsOwnChars) {
    StringBuilder builder("abcdefghijklmnop");
    // With no spare room, the append has to move to new storage while its source is the old
    // storage. The old units must stay readable until they are copied.
    builder.trimToSize();
    builder.append(builder);
    EXPECT_EQ(builder.toString(), "abcdefghijklmnopabcdefghijklmnop");

    builder.setLength(4);
    builder.trimToSize();
    builder.append(builder.getValue(), 1, 3);
    EXPECT_EQ(builder.toString(), "abcdbcd");
    // The source range spans the insertion point, so opening the gap moves part of it. The result
    // must hold the seven units as they were before the call: "a" + "abcdbcd" + "bcdbcd".
    builder.insert(1, builder.getValue(), 0, 7);
    EXPECT_EQ(builder.toString(), "aabcdbcdbcdbcd");
    builder.replace(0, 2, "0123456789012345678901234567890123456789");
    builder.insert(0, std::u16string_view(builder.getValue().data(), 3));
    EXPECT_EQ(builder.substring(0, 6), "012012");
}

TEST(StringBuilderTest, InsertForms) {
    StringBuilder builder("ab");
    // Each insert sees the result of the one before. "ab" becomes "afalseb", then "<afalseb", and
    // index 4 then falls inside "false", giving "<afaxlseb".
    builder.insert(1, false).insert(0, u'<').insert(4, 'x').insert(0, 1.5).insert(0, 2.5f);
    // An index equal to the length is allowed and works as an append.
    builder.insert(builder.length(), "\u00e9").insert(0, std::optional<std::string>()).insert(0, Ref<Object>());
    EXPECT_EQ(builder.toString(), "nullnull2.51.5<afaxlseb\u00e9");

    StringBuilder parts("ad");
    // As with append, text takes a start and an end (1, 3 gives "bc") while an array takes an
    // offset and a count (1, 2 gives "12").
    parts.insert(1, "xbcx", 1, 3).insert(0, std::span<const char16_t>(u"0123"), 1, 2).insert(0, u"");
    parts.insert(0, make<StringBuilder>("S")).insert(0, StringBuilder("T"));
    EXPECT_EQ(parts.toString(), "TS12abcd");
}

TEST(StringBuilderTest, IndexErrorsCarryTheirMessages) {
    StringBuilder builder("abc");
    struct Case {
        const char *name;
        std::function<void()> action;
        std::optional<std::string> message;
    };
    const std::u16string array = u"xyz";
    // The expected messages depend on the method. Most index checks report "String index out of
    // range", inserting a char reports "index=", array ranges spell out offset, length and array
    // size, and start/end ranges carry no message. A bad index is refused even when the inserted
    // text is empty.
    Case cases[] = {
        {"charAt", [&] { builder.charAt(3); }, "String index out of range: 3"},
        {"charAt negative", [&] { builder.charAt(-1); }, "String index out of range: -1"},
        {"setCharAt", [&] { builder.setCharAt(3, u'x'); }, "String index out of range: 3"},
        {"deleteCharAt", [&] { builder.deleteCharAt(3); }, "String index out of range: 3"},
        {"codePointAt", [&] { builder.codePointAt(3); }, "String index out of range: 3"},
        {"codePointBefore", [&] { builder.codePointBefore(0); }, "String index out of range: 0"},
        {"codePointBefore end", [&] { builder.codePointBefore(4); }, "String index out of range: 4"},
        {"substring", [&] { builder.substring(4); }, "String index out of range: 4"},
        {"setLength", [&] { builder.setLength(-1); }, "String index out of range: -1"},
        {"insert string", [&] { builder.insert(4, "x"); }, "String index out of range: 4"},
        {"insert empty string", [&] { builder.insert(-1, ""); }, "String index out of range: -1"},
        {"insert bool", [&] { builder.insert(4, true); }, "String index out of range: 4"},
        {"insert int", [&] { builder.insert(-1, 5); }, "String index out of range: -1"},
        {"insert object", [&] { builder.insert(4, Ref<Object>()); }, "String index out of range: 4"},
        {"insert array", [&] { builder.insert(4, std::u16string_view(u"x")); }, "String index out of range: 4"},
        {"insert array range index", [&] { builder.insert(4, std::span<const char16_t>(array), 0, 1); },
         "String index out of range: 4"},
        {"insert char", [&] { builder.insert(4, u'x'); }, "index=4"},
        {"insert char negative", [&] { builder.insert(-1, 'x'); }, "index=-1"},
        {"insert array range", [&] { builder.insert(0, std::span<const char16_t>(array), 2, 2); },
         "offset 2, length 2, char[].length 3"},
        {"insert array negative count", [&] { builder.insert(0, std::span<const char16_t>(array), 0, -1); },
         "offset 0, length -1, char[].length 3"},
        {"substring range", [&] { builder.substring(2, 1); }, std::nullopt},
        {"substring past end", [&] { builder.substring(0, 4); }, std::nullopt},
        {"subSequence", [&] { builder.subSequence(-1, 1); }, std::nullopt},
        {"delete negative", [&] { builder.delete_(-1, 2); }, std::nullopt},
        {"delete reversed", [&] { builder.delete_(2, 1); }, std::nullopt},
        {"delete past end", [&] { builder.delete_(5, 9); }, std::nullopt},
        {"replace negative", [&] { builder.replace(-1, 1, "x"); }, std::nullopt},
        {"replace reversed", [&] { builder.replace(2, 1, "x"); }, std::nullopt},
        {"replace past end", [&] { builder.replace(5, 5, "x"); }, std::nullopt},
        {"codePointCount", [&] { builder.codePointCount(0, 4); }, std::nullopt},
        {"offsetByCodePoints", [&] { builder.offsetByCodePoints(0, 4); }, std::nullopt},
        {"offsetByCodePoints back", [&] { builder.offsetByCodePoints(1, -2); }, std::nullopt},
        {"insert sequence range", [&] { builder.insert(0, "xyz", 1, 4); }, std::nullopt},
        {"insert sequence index", [&] { builder.insert(4, "xyz", 0, 1); }, std::nullopt},
    };
    // The cases share one builder. That works because expectRefused checks after each of them that
    // "abc" is still intact.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused<IndexException>(builder, c.action, c.message);
    }
}

TEST(StringBuilderTest, GetChars) {
    StringBuilder builder("abcd");
    std::u16string dst = u"------";
    // The range 1, 3 is copied to index 4 of the target and fills its last two units exactly.
    builder.getChars(1, 3, dst, 4);
    EXPECT_EQ(dst, u"----bc");
    // A start past the length is refused even for an empty range such as 5, 5.
    for (auto [start, end] : {std::pair{5, 5}, {0, 5}, {3, 2}}) {
        SCOPED_TRACE(start);
        try {
            builder.getChars(start, end, dst, 0);
            ADD_FAILURE();
        } catch (const IndexException &error) {
            EXPECT_FALSE(error.getMessage());
        }
    }
    EXPECT_THROW(builder.getChars(-1, 2, dst, 0), IndexException);
    // Three units at index 4 would need a target of 7, but it has 6. The final check shows that
    // refused calls copied nothing, not even the part that would fit.
    EXPECT_THROW(builder.getChars(0, 3, dst, 4), IndexException);
    EXPECT_THROW(builder.getChars(0, 3, dst, -1), IndexException);
    EXPECT_EQ(dst, u"----bc");
}

TEST(StringBuilderTest, DeleteAndReplaceRanges) {
    struct Case {
        int32_t start, end;
        const char *text; // nullptr: delete the range
        std::string expected;
    };
    // An end past the length is cut back to it, so 1, 100 removes "bc". A start equal to the
    // length is valid: deleting there does nothing and replacing there appends. An empty range in
    // the middle turns replace into an insert.
    Case cases[] = {
        {1, 100, nullptr, "a"}, {2, 2, nullptr, "abc"}, {0, 1, nullptr, "bc"}, {3, 3, nullptr, "abc"},
        {1, 2, "XYZ", "aXYZc"}, {0, 3, "", ""},         {0, 2, "Z", "Zc"},     {1, 100, "Q", "aQ"},
        {3, 3, "!", "abc!"},    {1, 1, "-", "a-bc"},    {1, 2, "B", "aBc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        StringBuilder builder("abc");
        // A null text selects deletion, whereas an empty text still goes through replace and must
        // also just remove the range.
        if (c.text)
            builder.replace(c.start, c.end, c.text);
        else
            builder.delete_(c.start, c.end);
        EXPECT_EQ(builder.toString(), c.expected);
    }
    StringBuilder builder("abc");
    builder.deleteCharAt(1);
    EXPECT_EQ(builder.toString(), "ac");
}

TEST(StringBuilderTest, ReplaceEveryOccurrence) {
    StringBuilder doubled("aa");
    // The search goes on after the inserted text. If it looked at that text again, each "a" would
    // produce new matches and the loop would not end.
    doubled.replace("a", "aa");
    EXPECT_EQ(doubled.toString(), "aaaa");

    StringBuilder words("one two one");
    words.replace("one", "3").replace("tw", "");
    EXPECT_EQ(words.toString(), "3 o 3");

    StringBuilder chars("a,b,,c");
    // After a removal the next unit slides into the same position, so the search must resume right
    // there; otherwise the second of the two adjacent commas would survive.
    chars.replace(u',', "");
    EXPECT_EQ(chars.toString(), "abc");
    chars.replace(u'b', "bb").replace('c', "\u00e9");
    EXPECT_EQ(chars.toString(), "abb\u00e9");

    // The empty text is found everywhere: replacing it would never end.
    expectRefused<ArgumentException>(
        chars, [&] { chars.replace("", "x"); }, "find cannot be empty.");
}

TEST(StringBuilderTest, Search) {
    StringBuilder builder("abcabc");
    StringBuilder three("abc");
    StringBuilder empty;
    struct Case {
        const StringBuilder &builder;
        std::string text;
        int32_t start;
        int32_t indexOf, lastIndexOf;
    };
    // indexOf treats a negative start as 0, while lastIndexOf then finds nothing. For lastIndexOf
    // the start is the highest index at which a match may begin, so "bc" from 2 gives 1. The empty
    // text matches at the start itself, capped at the length: 10 gives 3 in "abc".
    Case cases[] = {
        {builder, "bc", 0, 1, -1},   {builder, "bc", 2, 4, 1},   {builder, "bc", 5, -1, 4}, {builder, "abc", -3, 0, -1},
        {builder, "abd", 0, -1, -1}, {builder, "cab", 0, 2, -1}, {builder, "x", 0, -1, -1}, {three, "", 5, 3, 3},
        {three, "", -2, 0, -1},      {three, "", 10, 3, 3},      {three, "", 1, 1, 1},      {empty, "", 7, 0, 0},
        {three, "abcd", 0, -1, -1},  {builder, "c", 99, -1, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + " from " + std::to_string(c.start));
        EXPECT_EQ(c.builder.indexOf(c.text, c.start), c.indexOf);
        EXPECT_EQ(c.builder.lastIndexOf(c.text, c.start), c.lastIndexOf);
    }
    EXPECT_EQ(builder.indexOf("c"), 2);
    EXPECT_EQ(builder.lastIndexOf("a"), 3);
    EXPECT_EQ(builder.lastIndexOf(""), 6);
    EXPECT_TRUE(builder.contains("ca"));
    EXPECT_FALSE(builder.contains("cc"));

    StringBuilder mixed("Hello W\u00d6rld");
    EXPECT_EQ(mixed.indexOfIgnoreCase("w\u00f6R", 0), 6);
    // The only match begins at 0, before the start of 1, so the search fails.
    EXPECT_EQ(mixed.indexOfIgnoreCase("HELLO", 1), -1);
    EXPECT_TRUE(mixed.containsIgnoreCase("LLO w"));
    EXPECT_FALSE(mixed.containsIgnoreCase("xyz"));
}

TEST(StringBuilderTest, ReverseKeepsSurrogatePairs) {
    struct Case {
        std::u16string input, expected;
    };
    // A high surrogate followed by a low one keeps its order while the pair moves as a whole.
    // Unpaired surrogates are moved like ordinary units, so low then high is swapped, which
    // happens to form a valid pair in the result.
    Case cases[] = {
        {u"", u""},
        {u"a", u"a"},
        {u"ab", u"ba"},
        {u"abc", u"cba"},
        {u"a" + pair16 + u"b", u"b" + pair16 + u"a"},
        {pair16, pair16},
        {std::u16string{high, u'x'}, std::u16string{u'x', high}},
        {pair16 + u"x", u"x" + pair16},
        {u"x" + pair16, pair16 + u"x"},
        {pair16 + pair16 + u"ab", u"ba" + pair16 + pair16},
        {std::u16string{low, high}, std::u16string{high, low}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(toUtf8(c.input));
        StringBuilder builder(c.input);
        builder.reverse();
        EXPECT_EQ(units(builder), c.expected);
    }
}

TEST(StringBuilderTest, ReverseOfWellFormedTextReversesCodePoints) {
    // The fixed seed makes each run produce the same texts. They have 0 to 8 code points, drawn
    // from an alphabet that mixes one-unit and two-unit ones so that pairs meet in many
    // arrangements.
    std::mt19937 random(7);
    const char32_t alphabet[] = {U'a', U'b', U'\u00e9', U'\U0001F600', U'\U00010400'};
    for (int round = 0; round < 300; round++) {
        std::u32string points;
        int count = static_cast<int>(random() % 9);
        for (int i = 0; i < count; i++)
            points += alphabet[random() % 5];
        std::u32string reversed(points.rbegin(), points.rend());
        StringBuilder builder;
        for (char32_t p : points)
            builder.appendCodePoint(static_cast<int32_t>(p));
        StringBuilder expected;
        for (char32_t p : reversed)
            expected.appendCodePoint(static_cast<int32_t>(p));
        builder.reverse();
        // Compares with a builder filled in the opposite order through the same appendCodePoint,
        // so a difference points to reverse. The assertion ends the test at the first mismatch and
        // prints the round.
        ASSERT_EQ(units(builder), units(expected)) << round;
    }
}

TEST(StringBuilderTest, CodePoints) {
    // The units are 'a' at 0, the pair at 1 and 2, 'b' at 3 and an unpaired high surrogate at 4.
    StringBuilder builder(u"a" + pair16 + u"b" + std::u16string{high});
    EXPECT_EQ(builder.codePointAt(1), 0x1F600);
    EXPECT_EQ(builder.codePointAt(2), low);
    EXPECT_EQ(builder.codePointAt(4), high);
    EXPECT_EQ(builder.codePointBefore(3), 0x1F600);
    EXPECT_EQ(builder.codePointBefore(2), high);
    EXPECT_EQ(builder.codePointCount(0, 5), 4);
    // A range that cuts a pair counts the remaining half as one code point: 2 to 5 holds the low
    // half, 'b' and the unpaired high one.
    EXPECT_EQ(builder.codePointCount(2, 5), 3);
    EXPECT_EQ(builder.codePointCount(0, 2), 2);
    EXPECT_EQ(builder.offsetByCodePoints(0, 2), 3);
    // Stepping back from 5 passes the unpaired surrogate (4), 'b' (3) and then the whole pair,
    // which ends at 1.
    EXPECT_EQ(builder.offsetByCodePoints(5, -3), 1);
    EXPECT_EQ(builder.offsetByCodePoints(2, 0), 2);
}

TEST(StringBuilderTest, HashAndEquality) {
    EXPECT_EQ(StringBuilder().hashCode(), 31);
    // 33 is 31 plus the length of 2; each unit is then added after multiplying by 31. The empty
    // builder therefore gives 31 + 0.
    EXPECT_EQ(StringBuilder("ab").hashCode(), (33 * 31 + 'a') * 31 + 'b');

    // The two builders differ in capacity, and b still has a 'w' in storage beyond its length.
    // Equality and hash must look only at the first length() units.
    StringBuilder a(100);
    a.append("xyz");
    StringBuilder b("xyzw");
    b.setLength(3);
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.hashCode(), b.hashCode());
    b.setCharAt(2, u'Z');
    EXPECT_FALSE(a.equals(b));
    EXPECT_FALSE(a.equals(static_cast<const Object *>(nullptr)));
    ClassWithText other;
    EXPECT_FALSE(a.equals(&other));
    EXPECT_TRUE(a.equals(&a));

    EXPECT_TRUE(a.equalsIgnoreCase(b));
    EXPECT_TRUE(a.equalsIgnoreCase("XyZ"));
    EXPECT_FALSE(a.equalsIgnoreCase("xy"));
    EXPECT_FALSE(a.equalsIgnoreCase(static_cast<const StringBuilder *>(nullptr)));
    EXPECT_TRUE(StringBuilder("\u00e9T").equalsIgnoreCase("\u00c9t"));
}

TEST(StringBuilderTest, TextForms) {
    StringBuilder builder;
    EXPECT_EQ(builder.toString(), "");
    builder.append("h\u00e9").append(pair16);
    // The pair counts as two units, so the three visible characters have length 4.
    EXPECT_EQ(builder.length(), 4);
    EXPECT_EQ(builder.toString(), "h\u00e9\U0001F600");
    EXPECT_EQ(builder.substring(builder.length()), "");
    EXPECT_EQ(builder.substring(1), "\u00e9\U0001F600");
    EXPECT_EQ(builder.substring(1, 1), "");
    EXPECT_EQ(builder.charAt(1), u'\u00e9');
    EXPECT_EQ(builder.toStringAndClear(), "h\u00e9\U0001F600");
    EXPECT_TRUE(builder.isEmpty());
    EXPECT_EQ(builder.capacity(), 16);
}

TEST(StringBuilderTest, MovedFromBuilderStaysUsable) {
    StringBuilder source("abc");
    StringBuilder target(std::move(source));
    EXPECT_EQ(target.toString(), "abc");
    // A moved-from builder behaves as an empty one: the append yields just "de", with nothing left
    // of "abc".
    source.append("de");
    EXPECT_EQ(source.toString(), "de");
    source = std::move(target);
    EXPECT_EQ(source.toString(), "abc");
}

} // namespace
} // namespace vuz
