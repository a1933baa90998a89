/*
 * Checks InflaterInputStream by packing bytes with zlib and reading them back, both directly and
 * through the binary JSON reader. It then feeds the stream, and the big-endian number reader, from
 * sources that return impossible read counts. Both are expected to fail with the same error, which
 * names the count and the buffer size.
 */
#include "vuz/graphics/glutils/InflaterInputStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "support/Bytes.h"
#include "support/CountingFile.h"
#include "support/MiscountingStream.h"
#include "vuz/graphics/glutils/BigEndianStreams.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/JsonWriter.h"
#include "vuz/utils/UBJsonReader.h"

namespace vuz {
namespace {

// compressBound gives the largest size the packed data can need. compress() then overwrites size
// with the real length, and the buffer is cut to it so that no unused bytes follow the zlib
// stream.
std::vector<int8_t> deflated(const std::vector<int8_t> &content) {
    std::vector<int8_t> packed(compressBound(static_cast<uLong>(content.size())));
    uLongf size = static_cast<uLongf>(packed.size());
    EXPECT_EQ(compress(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(content.data()),
                       static_cast<uLong>(content.size())),
              Z_OK);
    packed.resize(size);
    return packed;
}

// The binary reader goes on while its stream says bytes remain: the inflater says so until its stream ends.
TEST(InflaterInputStreamTest, TheBinaryJsonReaderReadsAWholeDocumentThroughIt) {
    // {a:5,b:["hi",null,true]}
    const std::vector<int8_t> document =
        test::bytesOf({'{', 'i', 1, 'a', 'U', 5, 'i', 1, 'b', '[', 'S', 'i', 2, 'h', 'i', 'Z', 'T', ']', '}'});
    InflaterInputStream input(make<ByteArrayInputStream>(deflated(document)), InflaterInputStream::Wrapper::Zlib);
    Ref<JsonValue> root = UBJsonReader().parse(input);
    EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), "{\"a\":5,\"b\":[\"hi\",null,true]}");

    InflaterInputStream whole(make<ByteArrayInputStream>(deflated(document)), InflaterInputStream::Wrapper::Zlib);
    // One byte more than the document, so the first read comes back short with the exact length,
    // and the next one gives -1 for the end. available() falls to 0 only then.
    std::vector<int8_t> back(document.size() + 1);
    EXPECT_GT(whole.available(), 0);
    EXPECT_EQ(whole.read(std::span<int8_t>(back)), static_cast<int32_t>(document.size()));
    EXPECT_EQ(whole.read(std::span<int8_t>(back)), -1);
    EXPECT_EQ(whole.available(), 0);
}

// A source that breaks its read contract ends the inflation with the rule's error, as it ends the readers
// of the images' own numbers.
TEST(InflaterInputStreamTest, ASourceThatMiscountsItsReadsEndsTheReadWithAnError) {
    // A valid read gives a count from 1 up to the buffer's size, or -1 at the end. These lies are
    // too many, none, and a negative number other than -1.
    const std::pair<int32_t, test::Miscount> lies[] = {
        {4096, test::Miscount::PastTheBuffer}, {0, test::Miscount::Fixed}, {-5, test::Miscount::Fixed}};
    auto refusal = [](int32_t count, test::Miscount how, int32_t size) {
        // PastTheBuffer adds the count to the buffer size: 4096 gives 12288 for the inflater's
        // 8192 bytes and 4100 for a 4-byte integer. Fixed returns the count as it is.
        int32_t given = how == test::Miscount::Fixed ? count : size + count;
        return "vuz::IOException: The stream's read gave " + std::to_string(given) + " for a buffer of " +
               std::to_string(size) + " bytes";
    };
    for (const auto &[count, how] : lies) {
        SCOPED_TRACE(count);
        InflaterInputStream input(make<test::MiscountingStream>(count, how), InflaterInputStream::Wrapper::Zlib);
        // Asking for a single byte still makes the inflater fill its whole 8192-byte input buffer,
        // hence the size in the message.
        EXPECT_EQ(test::errorChainOf([&] { input.read(); }), refusal(count, how, 8192));
        test::MiscountingStream header(count, how);
        EXPECT_EQ(test::errorChainOf([&] { readBigEndianInt(header); }), refusal(count, how, 4));
    }
}

} // namespace
} // namespace vuz
