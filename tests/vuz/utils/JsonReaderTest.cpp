/*
 * Parses JSON texts with JsonReader and checks the resulting tree, or the exact error message, as
 * plain text. Tables of short inputs go through treeOf and causeOf, which turn one parse into a
 * string. Where two parses must agree, such as file against memory or a plain reader against a
 * subclass, describe spells out both trees in full and outcomeOf or describeParse turn failures
 * into text too. Small local subclasses record callbacks, notice a stream being closed or step
 * into the parse. Each test makes its own readers, and several reuse one on purpose to show that
 * an earlier parse leaves nothing behind.
 */
#include "vuz/utils/JsonReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/ErrorMessage.h"
#include "support/TempDir.h"
#include "support/TempFiles.h"
#include "support/TextLimitChecks.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/InputStreamReader.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/Text.h"

namespace vuz {
namespace {

// The tree as compact json text: strings are quoted, doubles carry a point, longs do not.
std::string treeOf(const std::string &text) {
    JsonReader reader;
    Ref<JsonValue> root = reader.parse(text);
    // A text without a value gives a null root instead of an error: the empty text, comments
    // alone, and also a quoted text at the root that is not closed.
    if (!root) return "(none)";
    // A lone value gets its kind in front, because the printed value does not always tell it: `5.`
    // must come out as `doubleValue 5.0` and `007` as `longValue 7`.
    if (root->isValue())
        return std::string(JsonValue::nameOf(root->type())) + " " + root->prettyPrint(JsonWriter::OutputType::json, 0);
    return *root->toJson(JsonWriter::OutputType::json);
}

// Tells three outcomes apart: the text of the cause, "(no cause)" for an error raised directly,
// and "(nothing raised)" if the parse succeeds. Another type of exception is not caught and fails
// the calling test.
std::string causeOf(const std::string &text) {
    try {
        JsonReader().parse(text);
    } catch (const SerializationException &e) {
        return e.getCause() ? exceptionToString(e.getCause()) : "(no cause)";
    }
    return "(nothing raised)";
}

// One input and the text expected for it. The table of faults reuses this type, with the error
// message in the tree field.
struct Case {
    const char *text;
    const char *tree;
};

// Pins what the reader accepts beyond strict JSON, one short text per rule.
TEST(JsonReaderTest, ReadsTheLenientDialect) {
    // Bare text runs to a comma, line end, closing bracket or comment, so `{a:1 b:2}` is one
    // member with the text `1 b:2` while `{a:1\nb:2}` is two members. Whole numbers become longs
    // only if the value fits 64 bits; 99999999999999999999 stays a string. A point or exponent
    // makes a double, even one that overflows to Infinity. `{a:}` gives an empty text, but `{a: }`
    // with a blank is a fault, listed in the next test.
    const Case cases[] = {
        {"", "(none)"},
        {" \n // only a comment\n /* and another */ ", "(none)"},
        {"\"unclosed", "(none)"},
        {"{a:1,b:[true,false,null]}", R"({"a":1,"b":[true,false,null]})"},
        {"true", "booleanValue true"},
        {"null", "nullValue null"},
        {"True", "stringValue \"True\""},
        {"007", "longValue 7"},
        {"-0", "longValue 0"},
        {".5", "doubleValue 0.5"},
        {"5.", "doubleValue 5.0"},
        {"1e5", "doubleValue 100000.0"},
        {"1E400", "doubleValue Infinity"},
        {"-1e-400", "doubleValue 0.0"},
        {"+1.5", "doubleValue 1.5"},
        {"+1", "stringValue \"+1\""},
        {"1e", "stringValue \"1e\""},
        {"1-2", "stringValue \"1-2\""},
        {"0x10", "stringValue \"0x10\""},
        {"-", "stringValue \"-\""},
        {"1.2.3", "stringValue \"1.2.3\""},
        {"e5", "stringValue \"e5\""},
        {"99999999999999999999", "stringValue \"99999999999999999999\""},
        {"9223372036854775807", "longValue 9223372036854775807"},
        {"-9223372036854775808", "longValue -9223372036854775808"},
        // the value decides, not the count of digits
        {"[00000000000000000001]", "[1]"},
        {"-000000000000000000000009223372036854775808", "longValue -9223372036854775808"},
        {"0000000000000000000000", "longValue 0"},
        {"09223372036854775808", "stringValue \"09223372036854775808\""},
        {"\"123\"", "stringValue \"123\""},
        {"{a:1 b:2}", R"({"a":"1 b:2"})"},
        {"{a:1\nb:2}", R"({"a":1,"b":2})"},
        {"{my name : x y }", R"({"my name":"x y"})"},
        {"[1\n2]", "[1,2]"},
        {"[1,2,]", "[1,2]"},
        {"[,1]", "[1]"},
        {"{,a:1,}", R"({"a":1})"},
        {"[]", "[]"},
        {"{a:}", R"({"a":""})"},
        {"{a:/* c */}", R"({"a":""})"},
        {"hello world", "stringValue \"hello world\""},
        {"a/b", "stringValue \"a/b\""},
        {"a /", "stringValue \"a /\""},
        {"{}/", "{}"},
        {"[a // comment\n,b]", R"(["a","b"])"},
        {"[a /* c */ , b]", R"(["a","b"])"},
        {"{\"a b\":{c:[[]]}}", R"({"a b":{"c":[[]]}})"},
        {"{a:1,a:2}", R"({"a":1,"a":2})"},
        {"[\"\\u0041\\n\\\"\\\\\\/\\t\"]", R"(["A\n\"\\/\t"])"},
        {"[\"\\uD83D\\uDE00\"]", "[\"\xF0\x9F\x98\x80\"]"},
        {"[a\\u0041]", R"(["aA"])"},
        {"[a\\]", R"(["a"])"},
        {"[x:y]", R"(["x:y"])"},
        {"[\"a\nb\"]", R"(["a\nb"])"},
        {"{a:{b:[1,{c:d}]}}", R"({"a":{"b":[1,{"c":"d"}]}})"},
    };
    for (const Case &c : cases) {
        // Puts the input into any failure message, since the rows of the table share the same
        // assertion line.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(treeOf(c.text), c.tree);
    }
}

TEST(JsonReaderTest, RefusesFaultsWithTheirPositionOrKind) {
    const Case cases[] = {
        {"{a:1}x", "Error parsing JSON on line 1 near: {a:1}*ERROR*x"},
        {"\"a\" \"b\"", "Error parsing JSON on line 1 near: \"a\" *ERROR*\"b\""},
        {"[1,,2]", "Error parsing JSON on line 1 near: [1,*ERROR*,2]"},
        {"{a:\"1\":2}", "Error parsing JSON on line 1 near: {a:\"1\"*ERROR*:2}"},
        {"{a:1]", "Error parsing JSON on line 1 near: {a:1*ERROR*]"},
        {"[1\n,]", "Error parsing JSON on line 2 near: [1\n,*ERROR*]"},
        {"}", "Error parsing JSON on line 1 near: *ERROR*}"},
        {"{a: }", "Error parsing JSON on line 1 near: {a:*ERROR* }"},
        {"[}", "Error parsing JSON on line 1 near: [*ERROR*}"},
        {"[1,\n }", "Error parsing JSON on line 1 near: [1,*ERROR*\n }"},
        {"[/x]", "Error parsing JSON on line 1 near: [/*ERROR*x]"},
        {"[/*ab", "Error parsing JSON on line 1 near: [/*a*ERROR*b"},
        {"[\"\\x\"]", "Error parsing JSON on line 1 near: [\"\\x*ERROR*\"]"},
        {"[\"\\u00g1\"]", "Error parsing JSON on line 1 near: [\"\\u00g1*ERROR*\"]"},
        {"{a:1", "Error parsing JSON, unmatched brace."},
        {"[{a:1}", "Error parsing JSON, unmatched bracket."},
        {"{a:\"x", "Error parsing JSON, unmatched brace."},
        {"[1/", "Error parsing JSON, unmatched bracket."},
        {"[\"a\\", "Error parsing JSON, unmatched bracket."},
        {"\"a\\", "Error parsing JSON: \"a\\"},
        {"a\\q", "Error parsing JSON: a\\q"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(test::errorMessageOf([&] { JsonReader().parse(c.text); }), c.tree);
    }
    // A bad escape is raised inside the parse and arrives as the cause of the positioned error,
    // while a plain syntax fault has none. For the last two inputs only the presence of a cause is
    // checked, not its wording.
    EXPECT_EQ(causeOf("[\"\\x\"]"), "vuz::SerializationException: Illegal escaped character: \\x");
    EXPECT_EQ(causeOf("{a:1}x"), "(no cause)");
    EXPECT_NE(causeOf("{a: }"), "(no cause)");
    EXPECT_NE(causeOf("[/*ab"), "(no cause)");
}

TEST(JsonReaderTest, ErrorTextsShowThirtyTwoUnitsBeforeAndSixtyFourAfter) {
    // The window before the fault holds 32 units: the newline and the comma take two, which leaves
    // 30 of the 40 letters. After it come 64: the bracket and 63 of the 80 letters.
    std::string before(40, 'a'), after(80, 'b');
    std::string text = "[" + before + "\n,]" + after;
    std::string message = test::errorMessageOf([&] { JsonReader().parse(text); });
    EXPECT_EQ(message,
              "Error parsing JSON on line 2 near: " + std::string(30, 'a') + "\n,*ERROR*]" + std::string(63, 'b'));
    // Units, not bytes: each é is one unit of two bytes.
    std::string accents;
    // Again 30 of the 40 accents must remain, which is 60 bytes. A window counted in bytes would
    // keep only half as many and could cut a character in two.
    for (int i = 0; i < 40; i++)
        accents += "\xC3\xA9";
    message = test::errorMessageOf([&] { JsonReader().parse("[" + accents + "\n,]"); });
    std::string expected;
    for (int i = 0; i < 30; i++)
        expected += "\xC3\xA9";
    EXPECT_EQ(message, "Error parsing JSON on line 2 near: " + expected + "\n,*ERROR*]");
}

TEST(JsonReaderTest, KeepsTheSourceSpellingOfNumbers) {
    // Each number keeps two forms, the text it was read from and its value. String access returns
    // the first, so `007` and `2.50` come back unchanged.
    Ref<JsonValue> root = JsonReader().parse("[007, 1e5, -0, 2.50]");
    EXPECT_EQ(root->asStringArray(), (std::vector<std::optional<std::string>>{"007", "1e5", "-0", "2.50"}));
    EXPECT_EQ(root->get(1)->asDouble(), 100000.0);
    // Printing goes by the value instead of the kept text: 007 prints as 7, 1e5 as 100000.0, -0 as
    // 0 and 2.50 as 2.5.
    EXPECT_EQ(root->prettyPrint(JsonWriter::OutputType::json, 80), "[ 7, 100000.0, 0, 2.5 ]");
}

TEST(JsonReaderTest, LinksTheTreeBothWays) {
    Ref<JsonValue> root = JsonReader().parse("{a:1,b:[x,y,z],c:{}}");
    ASSERT_EQ(root->size(), 3);
    // The member is written `b` in the text; looking it up as `B` shows that names are matched
    // without regard to case.
    Ref<JsonValue> b = root->get("B");
    EXPECT_EQ(b->parent(), root);
    EXPECT_EQ(b->prev(), root->get("a"));
    EXPECT_EQ(b->next(), root->get("c"));
    EXPECT_EQ(b->size(), 3);
    // Checks the links at the ends as well as between neighbours: the last item has no next, the
    // first child no previous, and the root no parent.
    EXPECT_EQ(b->get(2)->prev(), b->get(1));
    EXPECT_EQ(b->get(2)->next(), nullptr);
    EXPECT_EQ(root->child()->prev(), nullptr);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(root->get("c")->size(), 0);
}

TEST(JsonReaderTest, AReaderIsReadyForTheNextTextAfterAFault) {
    // One reader is used throughout. The first text breaks off with two containers open, the
    // second fails after a complete root, and neither may leak nodes or open levels into the third
    // tree.
    JsonReader reader;
    EXPECT_THROW(reader.parse("{a:[1,"), SerializationException);
    EXPECT_THROW(reader.parse("[1]]"), SerializationException);
    EXPECT_EQ(*reader.parse("{b:2}")->toJson(JsonWriter::OutputType::json), R"({"b":2})");
}

TEST(JsonReaderTest, ReadsDeepAndLongDocumentsWithoutRecursion) {
    // This depth is the deepest the reader accepts; one level more is refused in the test on
    // nesting below.
    const int depth = JsonReader::MAX_DEPTH;
    std::string text = std::string(depth, '[') + std::string(depth, ']');
    Ref<JsonValue> root = JsonReader().parse(text);
    int levels = 0;
    for (Ref<JsonValue> node = root; node; node = node->child())
        levels++;
    EXPECT_EQ(levels, depth);
    // Each level writes one opening and one closing bracket, so the output is as long as the
    // input.
    EXPECT_EQ(root->toJson(JsonWriter::OutputType::json)->size(), text.size());

    // A tree built deeper than any text may be is still written and released without recursion.
    const int built = 200000;
    Ref<JsonValue> deep = make<JsonValue>(JsonValue::ValueType::array);
    // A raw pointer is enough to walk down: each new node is held by the parent it was added to,
    // and so stays alive after `next` goes out of scope.
    JsonValue *innermost = deep.get();
    for (int i = 1; i < built; i++) {
        auto next = make<JsonValue>(JsonValue::ValueType::array);
        innermost->addChild(next);
        innermost = next.get();
    }
    // Two characters per level again, 400000 in all. The reset that follows releases the whole
    // chain at once, where one nested call per level could exhaust the stack.
    EXPECT_EQ(deep->toJson(JsonWriter::OutputType::json)->size(), 2u * built);
    deep.reset();

    std::string list = "[";
    for (int i = 0; i < 200000; i++)
        list += "1,";
    // The text ends in `1,]`. The trailing comma adds no item, so the size equals the number of
    // loop rounds.
    Ref<JsonValue> wide = JsonReader().parse(list + "]");
    EXPECT_EQ(wide->size(), 200000);
}

// Tries arrays and objects, both one level past the limit and far past it.
TEST(JsonReaderTest, RefusesNestingDeeperThanTheLimit) {
    // Deeper text would cost a tab per level per line when printed: refused as the binary reader refuses it.
    for (const std::string &open : {std::string("["), std::string("{a:")}) {
        for (int depth : {JsonReader::MAX_DEPTH + 1, 100000}) {
            SCOPED_TRACE(open + std::to_string(depth));
            // The containers are opened but not closed. Getting the nesting message instead of an
            // unmatched bracket shows that the limit stops the parse while levels are being
            // opened, before the end of the text is reached.
            std::string text;
            for (int i = 0; i < depth; i++)
                text += open;
            auto parse = [&] { JsonReader().parse(text); };
            EXPECT_EQ(test::causeMessageOf(parse), "Nesting deeper than 1000 levels");
            EXPECT_THROW(parse(), SerializationException);
        }
    }
}

TEST(JsonReaderTest, StreamsAreDecodedAsUtf8AndClosed) {
    // A stream that remembers whether it was closed, so the test can check this after a good parse
    // and after a failed one.
    class Closing : public ByteArrayInputStream {
    public:
        using ByteArrayInputStream::ByteArrayInputStream;
        void close() override { closed = true; }
        bool closed = false;
    };
    // The byte 0xFF cannot occur in UTF-8, so it is read as the replacement character U+FFFD,
    // whose own three bytes are EF BF BD.
    std::string text = "[\"caf\xC3\xA9\", \"\xFF\"]";
    Closing input(std::vector<int8_t>(text.begin(), text.end()));
    Ref<JsonValue> root = JsonReader().parse(input);
    EXPECT_TRUE(input.closed);
    EXPECT_EQ(root->getString(0), "caf\xC3\xA9");
    EXPECT_EQ(root->getString(1), "\xEF\xBF\xBD");

    // A fault in the text of a stream is reported in two layers: the outer error speaks of the
    // stream, and the parse error is its cause. The stream must be closed on this path too.
    std::string bad = "[1";
    Closing faulty(std::vector<int8_t>(bad.begin(), bad.end()));
    try {
        JsonReader().parse(faulty);
        FAIL();
    } catch (const SerializationException &e) {
        EXPECT_STREQ(e.what(), "Error reading stream.");
        EXPECT_EQ(exceptionToString(e.getCause()),
                  "vuz::SerializationException: Error parsing JSON, unmatched bracket.");
    }
    EXPECT_TRUE(faulty.closed);
}

TEST(JsonReaderTest, ParsesARangeOfLargerText) {
    std::string data = "xx[1,2]yy";
    // The second number is an end position, not a length: positions 2 to 6 hold `[1,2]`, and 7 is
    // one past the bracket. An end past the data, 20 against 9 characters, is refused and not cut
    // down.
    EXPECT_EQ(*JsonReader().parse(data, 2, 7)->toJson(JsonWriter::OutputType::json), "[1,2]");
    EXPECT_THROW(JsonReader().parse(data, 5, 20), IndexException);
    // Lines count from the start of the data, not of the range.
    EXPECT_EQ(test::errorMessageOf([] { JsonReader().parse("\n\n[1]]", 2, 6); }),
              "Error parsing JSON on line 3 near: \n\n[1]*ERROR*]");
}

TEST(JsonReaderTest, ReadsFilesThroughTheirHandles) {
    test::TempFiles files;
    Ref<FileHandle> save = files.local("save/world.json");
    save->writeString("{a:[1,\"\xC3\xA9\"]}", false);
    EXPECT_EQ(*JsonReader().parse(*save)->toJson(JsonWriter::OutputType::json), "{\"a\":[1,\"\xC3\xA9\"]}");

    // Replaces the earlier content with a broken text. The error then names the file by the path
    // it was opened with, and the parse fault is the cause.
    save->writeString("{a:", false);
    try {
        JsonReader().parse(*save);
        FAIL();
    } catch (const SerializationException &e) {
        EXPECT_EQ(std::string(e.what()), "Error parsing file: save/world.json");
        EXPECT_EQ(exceptionToString(e.getCause()), "vuz::SerializationException: Error parsing JSON, unmatched brace.");
    }
    // A file that cannot be read gives "Error reading file", unlike one that is read but holds bad
    // text, which gives "Error parsing file".
    EXPECT_EQ(test::errorMessageOf([&] { JsonReader().parse(*files.local("missing.json")); }),
              "Error reading file: missing.json");
}

// Every node with its name, kind and text, so two trees compare in full.
std::string describe(const Ref<JsonValue> &node) {
    if (!node) return "(none)";
    // A node without a name shows as `-`, which keeps it distinct from a member whose name is the
    // empty text. The walk recurses one call per level, so it suits trees that came from the
    // reader with its depth limit, not the hand-built one of 200000 levels.
    std::string out = std::string(node->name().value_or("-")) + ":" + std::string(JsonValue::nameOf(node->type()));
    if (node->isValue()) {
        std::optional<std::string> text = node->asString();
        out += "=" + (text ? *text : "(null)");
        // Numbers add their long and double readings to the text, so two trees that agree in
        // spelling but differ in value do not compare equal.
        if (node->isNumber()) out += "/" + std::to_string(node->asLong()) + "/" + toText(node->asDouble());
        return out;
    }
    out += "{";
    for (const Ref<JsonValue> &c : *node)
        out += describe(c) + " ";
    return out + "}";
}

// Turns a parse into a string whether it succeeds or fails, so two readers can be compared on
// faulty texts as well. An error contributes its message and that of its cause.
std::string describeParse(JsonReader &reader, const std::string &text) {
    try {
        return describe(reader.parse(text));
    } catch (const SerializationException &e) {
        return std::string("error: ") + e.what() + " / " + (e.getCause() ? exceptionToString(e.getCause()) : "");
    }
}

// The bytes as the UTF-8 text reader decodes them: each malformed sequence as U+FFFD, a byte-order mark kept.
std::string decodedAsUtf8(const std::string &bytes) {
    ByteArrayInputStream input(std::vector<int8_t>(bytes.begin(), bytes.end()));
    InputStreamReader reader(input, std::optional<std::string>("UTF-8"));
    // Units are gathered in full before they are turned back into UTF-8. A character made of two
    // units may be split between two fills of the buffer, and converting each fill alone would
    // break it. A negative count ends the loop.
    std::u16string units;
    char16_t buffer[512];
    for (int32_t n; (n = reader.read(buffer)) >= 0;)
        units.append(buffer, static_cast<size_t>(n));
    return toUtf8(units);
}

// The tree in full, or the error with its causes.
template <class Parse> std::string outcomeOf(Parse parse) {
    // Catches any exception, not just the reader's own, and describes it with its chain of causes.
    // The "error: " in front is what the file test looks for to choose its comparison.
    try {
        return describe(parse());
    } catch (...) {
        return "error: " + describeException(std::current_exception());
    }
}

// A file reads as its text, decoded by the UTF-8 reader, reads from memory: malformed bytes (also across the
// reads of a long file) become U+FFFD and a byte-order mark is kept as a character; errors carry the same
// messages, under the file's own.
TEST(JsonReaderTest, AFileReadsAsItsDecodedTextReadsFromMemory) {
    // The label names the case in failure messages, as the bytes themselves may not be printable.
    struct FileCase {
        const char *label;
        std::string bytes;
    };
    // In the case that uses it twice, the broken sequences start at bytes 10002 and 20004, far
    // enough into the file to test decoding that goes on over several reads.
    const std::string run(10000, 'a');
    const FileCase cases[] = {
        {"strict", "{\"a\":[1,2.5,\"x\\n\"],\"b\":null}"},
        {"lenient", "{a:1\n b:[x y] // note\n}"},
        {"characters of every width", "[\"caf\xC3\xA9\",\"\xE6\x97\xA5\",\"\xF0\x9F\x98\x80\",\"\xEF\xBF\xBD\"]"},
        {"a stray continuation byte", "[\"a\x80z\"]"},
        {"a truncated sequence", "[\"a\xE2\x82z\"]"},
        {"an overlong form", "[\"\xC0\xAF\"]"},
        {"a surrogate", "[\"\xED\xA0\x80\"]"},
        {"past U+10FFFF", "[\"\xF4\x90\x80\x80\"]"},
        {"malformed bare name and value", "{n\xF8\x88\x80:v\xC3}"},
        {"a sequence cut by the end of the file", "[1]\xF0\x9F\x98"},
        {"a byte-order mark", "\xEF\xBB\xBF{\"a\":1}"},
        {"a fault near malformed bytes", "{\"\xFF\xFE\":1}}\xE9x"},
        {"unmatched", "[1,\"\xE9\""},
        {"malformed bytes across reads", "[\"" + run + "\xE2\x82" + run + "\xF0\x9F" + run + "\"]"},
        {"empty", ""},
    };
    test::TempDir dir;
    const std::filesystem::path path = dir.path() / "case.json";
    FileHandle file(path.string());
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.label);
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before it is parsed. Truncating removes the previous case, and binary mode keeps
        // line ends as written.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        JsonReader reader;
        std::string fromMemory = outcomeOf([&] { return reader.parse(decodedAsUtf8(c.bytes)); });
        std::string fromFile = outcomeOf([&] { return reader.parse(file); });
        // Cutting seven characters drops "error: " from the memory result. What remains must
        // appear unchanged as the cause beneath the file's own message.
        if (fromMemory.starts_with("error: "))
            EXPECT_EQ(fromFile, "error: vuz::SerializationException: Error parsing file: " + path.string() +
                                    "\nCaused by: " + fromMemory.substr(7));
        else
            EXPECT_EQ(fromFile, fromMemory);
    }
}

// A plain reader reads strict text by its own path; a subclass hears the callbacks. Both give the same tree or
// the same error, also where strict text turns lenient part way.
TEST(JsonReaderTest, StrictTextReadsTheSameOnBothPaths) {
    // Overrides nothing: being a subclass is enough to send the text through the callbacks, which
    // here still build the ordinary tree.
    class Lenient : public JsonReader {};
    std::string deep = std::string(1000, '[') + std::string(1000, ']');
    std::string tooDeep = std::string(1001, '[') + std::string(1001, ']');
    // The numbers sit at the edges where two conversions could differ: the largest and smallest
    // doubles, overflow and underflow, 2^53 + 1, and integers of 18 to 20 digits around the range
    // of a long. The depths 1000 and 1001 lie on either side of the nesting limit.
    const std::string texts[] = {
        R"({"a":1,"b":-2.5e3,"c":"x\"y\u00e9\ud83d\ude00\/","d":[true,false,null,{}],"e":[]})",
        " [ 0 , -0 , 1.0 , -0.0, 0.1 , 1e22 , 1e23 , 123456789012345678 , 1234567890123456789 ,\n\r\t"
        " 12345678901234567890, -9223372036854775808 ] ",
        "[1.7976931348623157e308, 1e400, -1e400, 4.9e-324, 1e-400, 0.30000000000000004, 9007199254740993.0,"
        " 1.00000000000000000000001, 2E+2, 3e-0]",
        R"({"a":{"b":{"c":[[],[[]]]}}, "a":2, "":"", "\u0041":"\t"})",
        "{\"tab\t\":\"line\nbreak \x01\xff\"}",
        "                                        [                                        1          ]          ",
        deep,
        // lenient from some point on
        R"({"a":[1,2,3], b: 4})",
        "[1,2,]",
        "[01]",
        "[00000000000000000001, -0009223372036854775808, 00009223372036854775808]",
        "{\"a\":1 // note\n}",
        "[1 2]",
        "[truex, nul]",
        "[1.5x]",
        "[1/2]",
        "123",
        "\"s\"",
        "",
        "  ",
        "{\"a\":1}x",
        // faults
        tooDeep,
        R"(["\x"])",
        R"(["\u12"])",
        "[1,2",
        R"({"a" 1})",
        "[\"abc",
        "{\"a\":\"b\\",
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        JsonReader plain;
        Lenient lenient;
        // Only agreement is checked here. The expected trees are not spelled out, so a mistake
        // made by both paths would have to be caught by the tables above.
        EXPECT_EQ(describeParse(plain, text), describeParse(lenient, text));
    }
}

// A document of many megabytes moves to bigger storage chunks part way: every value and name stays as read,
// long texts included, on both paths.
TEST(JsonReaderTest, BigDocumentsKeepEveryValue) {
    class Lenient : public JsonReader {};
    // One long text comes before the 60000 items and one after, the latter a letter longer so that
    // the two cannot be mistaken for each other.
    std::string longText(20000, 'x');
    std::string text = "{\"long\":\"" + longText + "\",\"items\":[";
    for (int i = 0; i < 60000; i++)
        text += (i ? ",{\"n\":" : "{\"n\":") + std::to_string(i) + ",\"s\":\"item " + std::to_string(i) + "\"}";
    text += "],\"after\":\"" + longText + "y\"}";
    JsonReader plain;
    Lenient lenient;
    for (JsonReader *reader : {&plain, static_cast<JsonReader *>(&lenient)}) {
        Ref<JsonValue> root = reader->parse(text);
        Ref<JsonValue> items = root->get("items");
        ASSERT_EQ(items->size(), 60000);
        EXPECT_EQ(root->getString("long"), longText);
        EXPECT_EQ(root->getString("after"), longText + "y");
        int32_t i = 0;
        for (const Ref<JsonValue> &item : *items) {
            // Compared by hand and stopped at the first mismatch, so a fault yields one message
            // naming the item instead of thousands.
            if (item->getInt("n") != i || item->getString("s") != "item " + std::to_string(i)) {
                ADD_FAILURE() << "item " << i << ": " << item->toString();
                break;
            }
            i++;
        }
    }
}

// The storage of a big document that is gone is reused by the next one, never by one still alive: each tree
// keeps exactly what it read.
TEST(JsonReaderTest, BigDocumentsReuseOnlyTheStorageOfOnesThatAreGone) {
    // The seed goes into both fields: item 3 is 6 and `v5` for seed 2, but 9 and `v6` for seed 3.
    // Every item thus differs between seeds, and storage overwritten by another document shows up.
    auto text = [](int seed) {
        std::string out = "[";
        for (int i = 0; i < 60000; i++)
            out += (i ? ",{\"n\":" : "{\"n\":") + std::to_string(i * seed) + ",\"s\":\"v" + std::to_string(i + seed) +
                   "\"}";
        return out + "]";
    };
    auto intact = [](const Ref<JsonValue> &root, int seed) {
        int32_t i = 0;
        for (const Ref<JsonValue> &item : *root) {
            if (item->getInt("n") != i * seed || item->getString("s") != "v" + std::to_string(i + seed)) return false;
            i++;
        }
        // The final count catches a list that ends early although each item seen was right.
        return i == 60000;
    };
    JsonReader reader;
    reader.parse(text(1)); // gone at once: its storage is kept
    // The order matters: the first tree is already gone, so its storage is free to take, while the
    // second is still held when the third is read and must not share with it.
    Ref<JsonValue> second = reader.parse(text(2));
    Ref<JsonValue> third = reader.parse(text(3));
    EXPECT_TRUE(intact(second, 2));
    EXPECT_TRUE(intact(third, 3));
    // Lets the second tree go, then gives up the kept storage. The next parse has to manage
    // without it, and the third tree, still held, must stay as it was.
    second = nullptr;
    JsonReader::releaseKeptMemory();
    EXPECT_TRUE(intact(reader.parse(text(4)), 4));
    EXPECT_TRUE(intact(third, 3));
}

// A subclass sees the callbacks in text order with the member names.
TEST(JsonReaderTest, CallbacksComeInTextOrder) {
    class Recorder : public JsonReader {
    public:
        std::string log;

    protected:
        // Absent names and values are logged as `-`.
        static std::string n(const std::optional<std::string> &name) { return name ? *name : "-"; }
        void startObject(std::optional<std::string> name) override { log += "{" + n(name) + " "; }
        void startArray(std::optional<std::string> name) override { log += "[" + n(name) + " "; }
        void pop() override { log += "pop "; }
        void string(std::optional<std::string> name, std::optional<std::string> value) override {
            log += "s:" + n(name) + "=" + n(value) + " ";
        }
        void number(std::optional<std::string> name, double, std::optional<std::string> text) override {
            log += "d:" + n(name) + "=" + n(text) + " ";
        }
        void number(std::optional<std::string> name, int64_t, std::optional<std::string> text) override {
            log += "l:" + n(name) + "=" + n(text) + " ";
        }
        void boolean(std::optional<std::string> name, bool value) override {
            log += "b:" + n(name) + "=" + (value ? "t" : "f") + " ";
        }
    };
    Recorder recorder;
    // None of the overrides calls the base class, so no node is built and the parse returns null.
    EXPECT_EQ(recorder.parse("{a:[1,2.0,x],b:{c:true},d:null}"), nullptr);
    // Items of an array arrive without a name, one pop closes either kind of container, and a null
    // comes through the string callback without a value, logged as `s:d=-`.
    EXPECT_EQ(recorder.log, "{- [a l:-=1 d:-=2.0 s:-=x pop {b b:c=t pop s:d=- pop ");
}

// A callback that parses again with the reader that called it (an include, say) is refused with a state error,
// whichever entry it takes, and the outer parse goes on.
TEST(JsonReaderTest, ACallbackThatParsesAgainWithItsOwnReaderIsRefused) {
    class Including : public JsonReader {
    public:
        std::vector<std::string> refused;

    protected:
        void string(std::optional<std::string> name, std::optional<std::string> value) override {
            // One call for each way into the reader: text, stream, file and range. The file does
            // not exist, so getting the state error and not a read error shows the refusal comes
            // before the file is opened.
            const std::function<void()> entries[] = {
                [this] { parse("[1]"); },
                [this] {
                    ByteArrayInputStream bytes(std::vector<int8_t>{'[', '1', ']'});
                    parse(bytes);
                },
                [this] { parse(FileHandle("missing.json")); },
                [this] { parse("[1]", 0, 3); },
            };
            for (const std::function<void()> &entry : entries)
                refused.push_back(test::errorMessageOf(entry));
            // Passes the value on to the base class, so the outer tree is still built and can be
            // checked.
            JsonReader::string(std::move(name), std::move(value));
        }
    };
    Including reader;
    Ref<JsonValue> root = reader.parse("{a:x,b:[y]}");
    EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), R"({"a":"x","b":["y"]})");
    // Two strings, x and y, each try the four entries, which makes eight refusals.
    ASSERT_EQ(reader.refused.size(), 8u);
    for (const std::string &message : reader.refused)
        EXPECT_EQ(message, "The reader is in a parse already: a callback cannot parse with it again.");
    // Once the outer parse is over the reader parses again.
    EXPECT_EQ(*reader.parse("[z]")->toJson(JsonWriter::OutputType::json), R"(["z"])");
}

// A node of a document read earlier, handed to addChild with a name, takes the name outside that document's
// storage, which is complete.
TEST(JsonReaderTest, AChildFromAnEarlierDocumentTakesItsNameOutsideThatDocument) {
    class Adding : public JsonReader {
    public:
        // Read by a separate reader and finished before the outer parse begins, so its node comes
        // from another, completed document.
        Ref<JsonValue> earlier = JsonReader().parse(R"(["one","two"])");

    protected:
        // Ignores the value and the name from the text and adds the earlier document's first item
        // under a name of 5000 letters instead.
        void boolean(std::optional<std::string>, bool) override { addChild(std::string(5000, 'n'), earlier->child()); }
    };
    Adding reader;
    Ref<JsonValue> root = reader.parse("{a:true}");
    ASSERT_EQ(root->size(), 1);
    EXPECT_EQ(root->child()->name(), std::string(5000, 'n'));
    EXPECT_EQ(root->child()->asString(), "one");
    // The earlier array still finds its second string at index 1, and the child above keeps its
    // own text under the new name.
    EXPECT_EQ(reader.earlier->get(1)->asString(), "two");
}

TEST(JsonReaderTest, AnOversizedFileIsRefusedBeforeItIsRead) {
    test::TempDir dir;
    // The helper gets the directory, the file name and the parse to attempt; the lambda is the
    // call that has to be refused.
    test::expectOversizedTextRefused(dir.path(), "big.json", test::TextReading::WHOLE,
                                     [](const Ref<FileHandle> &file) { JsonReader().parse(*file); });
}

} // namespace
} // namespace vuz
