/*
 * Checks how OutputStreamWriter turns UTF-16 and UTF-8 input into bytes of the chosen charset, and
 * what it raises for an unknown charset or a write after close.
 */
#include "vuz/utils/OutputStreamWriter.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "vuz/utils/ByteArrayOutputStream.h"

namespace vuz {
namespace {

std::string writtenText(ByteArrayOutputStream &stream) {
    std::vector<int8_t> bytes = stream.toByteArray();
    return std::string(bytes.begin(), bytes.end());
}

TEST(OutputStreamWriterTest, ASurrogatePairSplitAcrossWritesEncodesAsOneCharacter) {
    auto bytes = make<ByteArrayOutputStream>();
    OutputStreamWriter writer(bytes);
    // The writer must hold the high half until the next write brings the low half.
    writer.write(std::u16string_view(u"a\xD83D"));
    writer.write(std::u16string_view(u"\xDE00"));
    writer.write(std::string_view("b"));
    writer.close();
    // The literal is split because a b right after \x80 would be read as another hex digit.
    EXPECT_EQ(writtenText(*bytes), "a\xF0\x9F\x98\x80"
                                   "b");
}

TEST(OutputStreamWriterTest, AnUnknownCharsetIsRefusedAndALateWriteRaises) {
    EXPECT_EQ(test::errorMessageOf([] { OutputStreamWriter::checkCharset(std::string("no-such-set")); }),
              "no-such-set");
    auto bytes = make<ByteArrayOutputStream>();
    OutputStreamWriter writer(bytes, std::string("ISO-8859-1"));
    // The two UTF-8 bytes c3 a9 become the single byte e9.
    writer.write(std::string_view("caf\xc3\xa9"));
    writer.close();
    EXPECT_EQ(writtenText(*bytes), "caf\xe9");
    EXPECT_EQ(test::errorMessageOf([&] { writer.write(std::string_view("x")); }), "Stream closed");
}

} // namespace
} // namespace vuz
