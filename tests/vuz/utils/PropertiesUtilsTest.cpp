/*
 * Checks reading and writing of the key=value properties format by PropertiesUtils. Text is turned
 * into bytes, passed through a reader into a map and compared as a sorted list; in the other
 * direction a map is written to a byte stream and read back as text. The load tests cover
 * separators, comments, line continuations and escapes, the store tests cover the comment block,
 * the date line and escaping. The last test joins both directions and expects the same entries
 * back.
 */
#include "vuz/utils/PropertiesUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "support/ErrorMessage.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/ByteArrayOutputStream.h"
#include "vuz/utils/InputStreamReader.h"
#include "vuz/utils/OrderedMap.h"
#include "vuz/utils/OutputStreamWriter.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using Entries = std::vector<std::pair<std::string, std::string>>;
using StringMap = ObjectMap<std::string, std::string>;

// Adds to whatever the map already holds, so a caller can test merging and partial loads.
void loadInto(StringMap &map, std::string_view text) {
    InputStreamReader reader(make<ByteArrayInputStream>(std::vector<int8_t>(text.begin(), text.end())));
    PropertiesUtils::load(&map, &reader);
}

Entries entriesOf(StringMap &map) {
    Entries entries;
    for (auto &entry : map)
        entries.emplace_back(entry.key, entry.value);
    // Sorted because a plain map promises no order. Expected lists have to be written in sorted
    // order too.
    std::sort(entries.begin(), entries.end());
    return entries;
}

Entries load(std::string_view text) {
    StringMap map;
    loadInto(map, text);
    return entriesOf(map);
}

std::string store(StringMap &map, const std::optional<std::string> &comment) {
    auto bytes = make<ByteArrayOutputStream>();
    OutputStreamWriter writer(bytes);
    PropertiesUtils::store(&map, &writer, comment);
    // The writer is not closed first, so this relies on store having pushed its output through to
    // the stream.
    std::vector<int8_t> written = bytes->toByteArray();
    return std::string(written.begin(), written.end());
}

TEST(PropertiesUtilsTest, LoadReadsEveryLineForm) {
    struct Case {
        const char *name;
        std::string text;
        Entries entries;
    };
    std::string longValue(100, 'v');
    // The first unescaped separator ends the key, so "a=b=c" gives a and "b=c". Blanks around the
    // separator vanish but trailing ones stay in the value. A continued line loses its leading
    // blanks. An unknown escape such as \q yields the bare letter, and a lone backslash at the end
    // yields a zero character, hence the explicit string length of 2.
    Case cases[] = {
        {"separators", "a=1\nb : 2\nc 3\nd", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", ""}}},
        {"equals alone", "=\n", {{"", ""}}},
        {"blank lines", "\n   \n\t\n", {}},
        {"blanks around", "   key = value  \n", {{"key", "value  "}}},
        {"separators in the value", "a=b=c\nx:y:z\nm n=o", {{"a", "b=c"}, {"m", "n=o"}, {"x", "y:z"}}},
        {"comments", "# one\n   ! two\na=#1\n#last", {{"a", "#1"}}},
        {"continuation LF", "msg=one \\\n   two", {{"msg", "one two"}}},
        {"continuation CR", "msg=one \\\r   two", {{"msg", "one two"}}},
        {"continuation CRLF", "msg=one \\\r\n   two\r\nnext=x", {{"msg", "one two"}, {"next", "x"}}},
        {"unicode escape", "k=\\u00e9\\u00E9", {{"k", "\xc3\xa9\xc3\xa9"}}},
        {"escaped key characters", "a\\ b=c\na\\=b=c\na\\:b c", {{"a b", "c"}, {"a:b", "c"}, {"a=b", "c"}}},
        {"letter escapes", "t=\\t\\n\\r\\f\\b\\q\\\\", {{"t", "\t\n\r\f\bq\\"}}},
        {"backslash at the end", "k=v\\", {{"k", std::string("v\0", 2)}}},
        {"long line", "key=" + longValue, {{"key", longValue}}},
        {"mixed line ends", "a=1\r\nb=2\rc=3\n", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"utf-8 text", "gr\xc3\xbc\xc3\x9f=\xe4\xb8\xad", {{"gr\xc3\xbc\xc3\x9f", "\xe4\xb8\xad"}}},
        {"tab separator", "k\tv", {{"k", "v"}}},
        {"blank key end then equals", "k   =   v", {{"k", "v"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(c.text), c.entries);
    }
}

TEST(PropertiesUtilsTest, LoadAddsToTheMapAndReplacesValues) {
    StringMap map;
    map.put("a", "old");
    map.put("keep", "k");
    // Three outcomes at once: a is replaced, b is added and keep is untouched.
    loadInto(map, "a=new\nb=2");
    EXPECT_EQ(entriesOf(map), (Entries{{"a", "new"}, {"b", "2"}, {"keep", "k"}}));
}

TEST(PropertiesUtilsTest, MalformedEscapesAndNullArgumentsRaise) {
    StringMap map;
    EXPECT_EQ(errorMessageOf([&] { loadInto(map, "a=1\nk=\\u00g1\nz=2"); }),
              "Invalid Unicode sequence: illegal character");
    // Entries are stored as they are read, so a=1 from before the bad escape remains, while k and
    // z never arrive.
    EXPECT_EQ(entriesOf(map), (Entries{{"a", "1"}}));
    EXPECT_EQ(errorMessageOf([&] { loadInto(map, "k=\\u00"); }), "Invalid Unicode sequence: expected format \\uxxxx");
    InputStreamReader reader(make<ByteArrayInputStream>(std::vector<int8_t>()));
    EXPECT_EQ(errorMessageOf([&] { PropertiesUtils::load(nullptr, &reader); }), "properties cannot be null");
    EXPECT_EQ(errorMessageOf([&] { PropertiesUtils::load(&map, nullptr); }), "reader cannot be null");
    EXPECT_THROW(PropertiesUtils::load(&map, nullptr), NullReferenceException);
}

TEST(PropertiesUtilsTest, StoreWritesTheCommentDateAndEscapedEntries) {
    // An ordered map fixes the order of the written lines, so the text can be compared exactly.
    OrderedMap<std::string, std::string> map;
    map.put("a", "x y");
    map.put("b c", "#1");
    std::string text = store(map, std::string("hello"));
    // For "#hello" the line break is at index 6, so the date line starts at 7. The date itself
    // varies, so the test finds its end and checks just its mark and a minimum length. That length
    // is reused for the store without a comment.
    size_t date = text.find('\n') + 1;
    size_t afterDate = text.find('\n', date) + 1;
    EXPECT_EQ(text.substr(0, date), "#hello\n");
    EXPECT_EQ(text[date], '#');
    EXPECT_GT(afterDate, date + 10);
    // A blank is escaped in the key but not inside the value, and the # is escaped in the value.
    // The text ends without a line break.
    EXPECT_EQ(text.substr(afterDate), "\na=x y\nb\\ c=\\#1");
    // Without a comment the date line comes first.
    EXPECT_EQ(store(map, std::nullopt).substr(afterDate - date), "\na=x y\nb\\ c=\\#1");
}

TEST(PropertiesUtilsTest, CommentLinesAreMarkedAndWideUnitsEscaped) {
    StringMap empty;
    struct Case {
        std::string comment, block;
    } cases[] = {
        {"one\r\ntwo\rthree\nfour", "#one\n#two\n#three\n#four\n"},
        {"one\n#two\n!three", "#one\n#two\n!three\n"},
        {"end\n", "#end\n#\n"},
        {"caf\xc3\xa9 \xe4\xb8\xad", "#caf\xc3\xa9 \\u4e2d\n"},
        {"", "#\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.comment);
        std::string text = store(empty, c.comment);
        EXPECT_EQ(text.substr(0, c.block.size()), c.block);
        // The next character opens the date line, which shows that the comment block ended where
        // expected.
        EXPECT_EQ(text[c.block.size()], '#');
    }
}

TEST(PropertiesUtilsTest, StoredEntriesReadBackUnchanged) {
    OrderedMap<std::string, std::string> map;
    // The entries collect the hard cases: leading blanks, separators and comment marks, a
    // backslash, line breaks, non-Latin text and an empty key with an empty value.
    map.put(" lead", " blanks  inside ");
    map.put("k=:#!", "v=:#!\\");
    map.put("lines", "one\ntwo\r\tthree\f");
    map.put("\xc3\xa9t\xc3\xa9", "\xe4\xb8\xad\xe6\x96\x87");
    map.put("", "");
    StringMap read;
    // The comment spans two lines, so loading also proves that both were marked and are skipped.
    loadInto(read, store(map, std::string("round\ntrip")));
    EXPECT_EQ(entriesOf(read), entriesOf(map));
}

} // namespace
} // namespace vuz
