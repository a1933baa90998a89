/*
 * Checks line reading and mark/reset over an in-memory byte stream that reaches the BufferedReader
 * through an InputStreamReader. The line and reset checks repeat with buffers of 1, 2, 3 and 64
 * characters, so the same text is read both across many refills and within one. The last test uses
 * a buffer of 4 to let a mark lapse.
 */
#include "vuz/utils/BufferedReader.h"

#include <gtest/gtest.h>

#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/InputStreamReader.h"

namespace vuz {
namespace {

// An empty line is a present but empty string and does not stop the loop; only nullopt, the end of
// the text, does.
std::vector<std::u16string> lines(const std::string &text, int32_t bufferSize) {
    auto input = make<ByteArrayInputStream>(std::vector<int8_t>(text.begin(), text.end()));
    BufferedReader reader(make<InputStreamReader>(input), bufferSize);
    std::vector<std::u16string> result;
    while (std::optional<std::u16string> line = reader.readLine())
        result.push_back(*line);
    return result;
}

TEST(BufferedReaderTest, ReadLineEndsAtEveryKindOfLineEnd) {
    struct Case {
        std::string text;
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {u"a"}},
        {"a\n", {u"a"}},
        {"a\nb", {u"a", u"b"}},
        {"a\r\nb\rc\n\nd", {u"a", u"b", u"c", u"", u"d"}},
        {"\r\n\r\n", {u"", u""}},
        {"long line past the buffer\r\nx", {u"long line past the buffer", u"x"}},
    };
    // With a buffer of 1 the \r and \n of one line end arrive in different refills. They must
    // still count as one end, or "a\r\nb" would give an extra empty line.
    for (const Case &c : cases)
        for (int32_t size : {1, 2, 3, 64}) {
            SCOPED_TRACE(c.text + " / buffer " + std::to_string(size));
            EXPECT_EQ(lines(c.text, size), c.expected);
        }
}

TEST(BufferedReaderTest, ResetReturnsToTheMarkAcrossRefills) {
    const std::string text = "first\nsecond line\nthird\n";
    for (int32_t size : {1, 2, 3, 64}) {
        SCOPED_TRACE("buffer " + std::to_string(size));
        auto input = make<ByteArrayInputStream>(std::vector<int8_t>(text.begin(), text.end()));
        BufferedReader reader(make<InputStreamReader>(input), size);
        ASSERT_TRUE(reader.markSupported());
        EXPECT_EQ(reader.readLine(), u"first");
        // The limit of 100 covers the 18 characters left, so the mark holds to the end of the text
        // at each buffer size.
        reader.mark(100);
        EXPECT_EQ(reader.readLine(), u"second line");
        EXPECT_EQ(reader.readLine(), u"third");
        reader.reset();
        EXPECT_EQ(reader.readLine(), u"second line");
        // A reset keeps the mark, so a second one returns to the same place.
        reader.reset();
        EXPECT_EQ(reader.read(), 's');
        EXPECT_EQ(reader.readLine(), u"econd line");
        EXPECT_EQ(reader.readLine(), u"third");
        EXPECT_EQ(reader.readLine(), std::nullopt);
    }
}

TEST(BufferedReaderTest, ResetFailsWithoutAMarkOrOnceItLapsed) {
    const std::string text(40, 'x');
    auto input = make<ByteArrayInputStream>(std::vector<int8_t>(text.begin(), text.end()));
    BufferedReader reader(make<InputStreamReader>(input), 4);
    EXPECT_THROW(reader.reset(), IOException);
    reader.mark(5);
    std::vector<char16_t> skipped(20);
    // Room for 20 is offered, but the read returns just the 4 characters that one filling of the
    // buffer holds.
    EXPECT_EQ(reader.read(skipped), 4);
    // Reads on to the end, 40 characters past the mark and far over its limit of 5.
    while (reader.read(skipped) > 0) {
    }
    try {
        reader.reset();
        FAIL() << "reset after the read-ahead limit";
    } catch (const IOException &e) {
        EXPECT_STREQ(e.what(), "Mark invalid");
    }
}

} // namespace
} // namespace vuz
