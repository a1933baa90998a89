/*
 * Checks how JSON text is quoted, separated and sequenced in the json, javascript and minimal
 * dialects. The static quoting functions are run over a table, while the other tests drive a
 * writer through Fixture and compare the text it has gathered in memory. A writer keeps its open
 * objects and arrays and a pending name between calls, so within a test each call builds on the
 * state left by the one before.
 */
#include "vuz/utils/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/ErrorMessage.h"
#include "vuz/utils/StringWriter.h"

namespace vuz {
namespace {

using OT = JsonWriter::OutputType;

// One input string with the text expected when it stands as a value and when it stands as a name;
// the two can differ within one dialect.
struct Quoting {
    OT type;
    const char *text;
    const char *value;
    const char *name;
};

// In minimal, quotes appear where bare text would be misread in that position. A colon would end a
// name, so a:b is quoted as a name but not as a value; a comma would end a value, so a,b is the
// reverse. The words true and null are quoted as values to keep them strings. In javascript the
// identifier-like names stay bare while the values are quoted, and json quotes both.
TEST(JsonWriterTest, DialectsQuoteNamesAndValuesByTheirRules) {
    const Quoting cases[] = {
        {OT::minimal, "abc", "abc", "abc"},
        {OT::minimal, "true", "\"true\"", "true"},
        {OT::minimal, "null", "\"null\"", "null"},
        {OT::minimal, "42", "42", "42"},
        {OT::minimal, "a b", "a b", "a b"},
        {OT::minimal, "ab ", "\"ab \"", "ab "},
        {OT::minimal, "", "\"\"", "\"\""},
        {OT::minimal, "a//b", "\"a//b\"", "\"a//b\""},
        {OT::minimal, "x/*y", "\"x/*y\"", "\"x/*y\""},
        {OT::minimal, "my name", "my name", "my name"},
        {OT::minimal, "a:b", "a:b", "\"a:b\""},
        {OT::minimal, "a,b", "\"a,b\"", "a,b"},
        {OT::minimal, "a}b", "\"a}b\"", "a}b"},
        {OT::minimal, "{a", "\"{a\"", "{a"},
        {OT::minimal, "]a", "\"]a\"", "]a"},
        {OT::minimal, "}a", "}a", "\"}a\""},
        {OT::minimal, " a", "\" a\"", "\" a\""},
        {OT::minimal, "/a", "\"/a\"", "\"/a\""},
        {OT::minimal, "a\"b", "a\"b", "a\"b"},
        {OT::minimal, "\"a", "\"\\\"a\"", "\"\\\"a\""},
        {OT::minimal, "a\nb", "a\\nb", "a\\nb"},
        {OT::minimal, "\tx", "\\tx", "\\tx"},
        {OT::minimal, "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {OT::javascript, "_a1", "\"_a1\"", "_a1"},
        {OT::javascript, "$x", "\"$x\"", "$x"},
        {OT::javascript, "1a", "\"1a\"", "\"1a\""},
        {OT::javascript, "a-b", "\"a-b\"", "\"a-b\""},
        {OT::json, "abc", "\"abc\"", "\"abc\""},
        {OT::json, "a\\b\r", "\"a\\\\b\\r\"", "\"a\\\\b\\r\""},
        {OT::json, "say \"x\"", "\"say \\\"x\\\"\"", "\"say \\\"x\\\"\""},
        {OT::json, "\x01", "\"\x01\"", "\"\x01\""},
    };
    for (const Quoting &c : cases) {
        SCOPED_TRACE(std::string(JsonWriter::nameOf(c.type)) + " " + c.text);
        EXPECT_EQ(JsonWriter::quoteValue(c.type, std::string(c.text)), c.value);
        EXPECT_EQ(JsonWriter::quoteName(c.type, c.text), c.name);
    }
    // An absent string becomes the bare null literal, unlike the text "null", which minimal puts
    // in quotes.
    EXPECT_EQ(JsonWriter::quoteValue(OT::json, std::nullopt), "null");
}

TEST(JsonWriterTest, DialectsAreListedAndFoundByName) {
    // The order of the list is checked too, not just its members.
    EXPECT_EQ(JsonWriter::outputTypes(), (std::array<OT, 3>{OT::json, OT::javascript, OT::minimal}));
    EXPECT_EQ(JsonWriter::outputTypeOf("minimal"), OT::minimal);
    // Lookup is case-sensitive: the constant is json, so JSON is refused with an error rather than
    // mapped to a default.
    EXPECT_EQ(test::errorMessageOf([] { JsonWriter::outputTypeOf("JSON"); }),
              "No enum constant vuz::JsonWriter::OutputType.JSON");
}

// A fresh writer of one dialect over an in-memory sink.
struct Fixture {
    explicit Fixture(OT type = OT::json) : json(text) { json.setOutputType(type); }
    std::string out() const { return text->toString(); }
    // Must stay declared before json: members are built in declaration order, and the writer's
    // constructor takes this sink.
    Ref<StringWriter> text = make<StringWriter>();
    JsonWriter json;
};

TEST(JsonWriterTest, WritesTokensWithTheirSeparators) {
    Fixture f;
    // The innermost object is closed while still empty, giving {}, and the second pop closes the
    // array, so the next set lands in the outer object again.
    f.json.object().set("a", int32_t{1}).name("b").array().value(true).value(nullptr).object().pop().pop();
    // The second argument of json() is copied as it stands, so the space in [1, 2] survives and no
    // quotes are added.
    f.json.set("c", "x\"y").json("d", "[1, 2]").pop();
    EXPECT_EQ(f.out(), "{\"a\":1,\"b\":[true,null,{}],\"c\":\"x\\\"y\",\"d\":[1, 2]}");

    Fixture top;
    // Outside any object or array there is no separator, so the two values run together.
    top.json.value(int32_t{1}).value("a");
    EXPECT_EQ(top.out(), "1\"a\"");

    Fixture twice;
    twice.json.object().name("a").name("b");
    EXPECT_EQ(twice.out(), "{\"a\":,\"b\":");
}

TEST(JsonWriterTest, WritesIntegralNumbersAsIntegers) {
    // Floating values without a fraction lose their decimal point, and -0.0 loses its sign. That
    // stops at large magnitudes: 1.0e10 is written out in digits, but 1.0e19, beyond the range of
    // a 64-bit integer, keeps its exponent form. A UTF-16 character is written as a string.
    const std::pair<Value, const char *> cases[] = {
        {Value(3.0f), "3"},
        {Value(2.5), "2.5"},
        {Value(-0.0), "0"},
        {Value(1.0e10), "10000000000"},
        {Value(1.0e19), "1.0E19"},
        {Value(std::nan("")), "NaN"},
        {Value(-INFINITY), "-Infinity"},
        {Value(int64_t{-7}), "-7"},
        {Value(int8_t{5}), "5"},
        {Value(0.1f), "0.1"},
        {Value(u'q'), "\"q\""},
        {Value(false), "false"},
    };
    for (const auto &[value, text] : cases) {
        SCOPED_TRACE(text);
        // Each row needs a new writer, because top-level values would otherwise pile up in one
        // output.
        Fixture f;
        f.json.value(value);
        EXPECT_EQ(f.out(), text);
    }
    Fixture quoted;
    // The flag quotes 64-bit integers and doubles but leaves the 32-bit 3 bare. The double also
    // keeps its fraction here, 2.0 instead of 2.
    quoted.json.setQuoteLongValues(true);
    quoted.json.array().value(int64_t{12}).value(2.0).value(int32_t{3}).pop();
    EXPECT_EQ(quoted.out(), "[\"12\",\"2.0\",3]");
    // Minimal still applies its own quoting rules with the flag on, so 12 stays bare just as the
    // text 42 does.
    Fixture minimal(OT::minimal);
    minimal.json.setQuoteLongValues(true);
    minimal.json.array().value(int64_t{12}).value("true").value("a b").pop();
    EXPECT_EQ(minimal.out(), "[12,\"true\",a b]");
}

TEST(JsonWriterTest, RefusesTokensOutOfOrder) {
    // All rows share this writer and must run in order. The third row leaves an array open and the
    // fourth an object inside it, which the fifth and sixth rows then rely on.
    Fixture f;
    const std::pair<std::function<void()>, const char *> cases[] = {
        {[&] { f.json.name("a"); }, "Current item must be an object."},
        {[&] { f.json.pop(); }, "Array is empty."},
        {[&] { f.json.array().name("a"); }, "Current item must be an object."},
        {[&] { f.json.object().value(int32_t{1}); }, "Name must be set."},
        {[&] { f.json.array(); }, "Name must be set."},
        {[&] { f.json.name("k").pop(); }, "Expected an object, array, or value since a name was set."},
    };
    for (const auto &[call, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(test::errorMessageOf(call), message);
    }
    // Just the accepted parts of the chains were written; the refused calls added nothing, and the
    // name k is still waiting for its value.
    EXPECT_EQ(f.out(), "[{\"k\":");
    f.json.value(int32_t{2});
    // Closing ends the object and the array that are still open, so no explicit pops are needed.
    f.json.close();
    EXPECT_EQ(f.out(), "[{\"k\":2}]");
}

TEST(JsonWriterTest, ADialectSetLaterAffectsOnlyWhatFollows) {
    Fixture f(OT::minimal);
    f.json.object().set("a b", "x");
    f.json.setOutputType(OT::json);
    f.json.set("c", "y").pop();
    EXPECT_EQ(f.out(), "{a b:x,\"c\":\"y\"}");
}

} // namespace
} // namespace vuz
