#include "vuz/utils/BufferedReader.h"

#include <gtest/gtest.h>

#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/InputStreamReader.h"

namespace vuz {
namespace {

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
    for (const Case &c : cases)
        for (int32_t size : {1, 2, 3, 64}) {
            SCOPED_TRACE(c.text + " / buffer " + std::to_string(size));
            EXPECT_EQ(lines(c.text, size), c.expected);
        }
}

} // namespace
} // namespace vuz
