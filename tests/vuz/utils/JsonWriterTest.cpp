#include "vuz/utils/JsonWriter.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"

namespace vuz {
namespace {

using OT = JsonWriter::OutputType;

struct Quoting {
    OT type;
    const char *text;
    const char *value;
    const char *name;
};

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
    EXPECT_EQ(JsonWriter::quoteValue(OT::json, std::nullopt), "null");
}

TEST(JsonWriterTest, DialectsAreListedAndFoundByName) {
    EXPECT_EQ(JsonWriter::outputTypes(), (std::array<OT, 3>{OT::json, OT::javascript, OT::minimal}));
    EXPECT_EQ(JsonWriter::outputTypeOf("minimal"), OT::minimal);
    EXPECT_EQ(test::errorMessageOf([] { JsonWriter::outputTypeOf("JSON"); }),
              "No enum constant vuz::JsonWriter::OutputType.JSON");
}

} // namespace
} // namespace vuz
