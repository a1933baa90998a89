/*
 * Checks the copying of whole streams into bytes, text, byte buffers and other streams, and the
 * quiet closing of them. Small stream classes play awkward sources: one that trickles, one that
 * breaks off after its data and one whose close fails. The copies must go on until the end is
 * reported, whatever size was estimated, and must pass read errors on to the caller. A few tests
 * use real files, where the order of writing, closing and reading back matters.
 */
#include "vuz/utils/StreamUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "support/Bytes.h"
#include "support/MiscountingStream.h"
#include "support/TempDir.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/ByteArrayOutputStream.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/FileInputStream.h"
#include "vuz/utils/FileOutputStream.h"

namespace vuz {
namespace {

using test::bytesOf;

// The values wrap around in 8 bits, index 18 giving 129 and so -127. As 7 is odd, a value recurs
// only after 256 bytes, so a chunk that is missing or out of place shows up in a comparison.
std::vector<int8_t> pattern(size_t size) {
    std::vector<int8_t> bytes(size);
    for (size_t i = 0; i < size; i++)
        bytes[i] = static_cast<int8_t>(i * 7 + 3);
    return bytes;
}

// Hands out at most 7 bytes per read and claims nothing is available, like a network stream.
class TrickleStream : public InputStream {
public:
    explicit TrickleStream(std::vector<int8_t> bytes) : inner(std::move(bytes)) {}
    // available() is not overridden, so the count of the inner stream stays hidden from callers.
    int32_t read(std::span<int8_t> buffer) override {
        return inner.read(buffer.first(std::min<size_t>(7, buffer.size())));
    }

private:
    ByteArrayInputStream inner;
};

// Is at its end from the start, so only closing it can fail.
class FailingClose : public InputStream {
public:
    int32_t read(std::span<int8_t>) override { return -1; }
    void close() override { throw IOException("close failed"); }
};

TEST(StreamUtilsTest, AnEmptyInputGivesEmptyResultsAndLeavesABufferAlone) {
    ByteArrayInputStream a({}), b({}), c({});
    EXPECT_TRUE(StreamUtils::copyStreamToByteArray(a).empty());
    EXPECT_EQ(StreamUtils::copyStreamToString(b), "");
    auto buffer = BufferUtils::newByteBuffer(8);
    // Position and limit are moved off their defaults so that a copy which resets either of them
    // is caught.
    buffer->limit(6).position(2);
    // The temporary vector lives until the end of the full expression, so the span stays valid
    // throughout the call.
    EXPECT_EQ(StreamUtils::copyStream(c, *buffer, std::span<int8_t>(std::vector<int8_t>(16).data(), 16)), 0);
    EXPECT_EQ(buffer->position(), 2);
    EXPECT_EQ(buffer->limit(), 6);
}

TEST(StreamUtilsTest, ReadingWholeIntoBytesHandsOverAnExactlyFilledStorage) {
    const std::vector<int8_t> content = pattern(10000);
    ByteArrayInputStream exact(content);
    EXPECT_EQ(StreamUtils::copyStreamToByteArray(exact), content);
    TrickleStream unknown(content);
    EXPECT_EQ(StreamUtils::copyStreamToByteArray(unknown), content) << "an available count of 0 still reads all";
    TrickleStream negative(content);
    EXPECT_EQ(StreamUtils::copyStreamToByteArray(negative, -5), content) << "a negative estimate counts as 0";

    // The estimate equals the four bytes written, so the storage is full and can be handed over as
    // it is.
    StreamUtils::OptimizedByteArrayOutputStream stream(4);
    stream.write(bytesOf({1, 2, 3, 4}));
    const int8_t *storage = stream.getBuffer().data();
    std::vector<int8_t> handed = stream.toByteArray();
    EXPECT_EQ(handed.data(), storage) << "no final copy when the estimate was exact";
    EXPECT_EQ(handed, bytesOf({1, 2, 3, 4}));
    // After handing over its storage the stream starts again empty, so the earlier four bytes do
    // not return.
    stream.write(bytesOf({5}));
    EXPECT_EQ(stream.toByteArray(), bytesOf({5}));
}

TEST(StreamUtilsTest, TextIsDecodedWithTheNamedOrDefaultCharacterSet) {
    struct Case {
        const char *name;
        std::vector<int8_t> bytes;
        std::optional<std::string> charset;
        std::string expected;
    };
    // The bytes C3 A9 and E2 82 AC are one character each. Bytes that cannot be decoded become the
    // replacement character, and a sequence cut off after two of its three bytes yields a single
    // one.
    const Case cases[] = {
        {"UTF-8 by default", bytesOf({0x68, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}), std::nullopt, "h\u00e9\u20ac"},
        {"a lone 0xFF", bytesOf({0x61, 0xFF, 0x62}), std::nullopt, "a\ufffdb"},
        {"a cut sequence at the end", bytesOf({0x61, 0xE2, 0x82}), std::nullopt, "a\ufffd"},
        {"Latin-1", bytesOf({0x63, 0x61, 0x66, 0xE9}), "ISO-8859-1", "caf\u00e9"},
        {"UTF-16BE", bytesOf({0x00, 0x41, 0x20, 0xAC}), "UTF-16BE", "A\u20ac"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TrickleStream input(c.bytes);
        EXPECT_EQ(StreamUtils::copyStreamToString(input, -5, c.charset), c.expected);
    }
    std::vector<int8_t> many(10000, 'x');
    ByteArrayInputStream large(many);
    EXPECT_EQ(StreamUtils::copyStreamToString(large), std::string(10000, 'x'));

    // An unknown name must fail before the first read, so the caller can still use the stream with
    // another character set.
    ByteArrayInputStream untouched(bytesOf({1, 2, 3}));
    EXPECT_THROW(StreamUtils::copyStreamToString(untouched, 0, "no-such-charset"), IOException);
    EXPECT_EQ(untouched.available(), 3) << "nothing is read before the character set is known";
}

TEST(StreamUtilsTest, CopyIntoAByteBufferStartsAtItsPositionAndEndsItsLimit) {
    const std::vector<int8_t> content = pattern(20);
    TrickleStream input(content);
    auto buffer = BufferUtils::newByteBuffer(32);
    buffer->position(5);
    // The stream gives at most 7 bytes per read, so the 20 bytes arrive as 7, 7 and 6 and the
    // transfer buffer is never full.
    std::vector<int8_t> transfer(8);
    EXPECT_EQ(StreamUtils::copyStream(input, *buffer, std::span<int8_t>(transfer)), 20);
    EXPECT_EQ(buffer->position(), 5);
    // The data starts at position 5, so the limit ends up at 5 + 20 = 25 and the buffer can be
    // read at once without a flip.
    EXPECT_EQ(buffer->limit(), 25);
    for (int i = 0; i < 20; i++)
        ASSERT_EQ(buffer->get(5 + i), content[i]);

    ByteArrayInputStream tooMuch(pattern(40));
    // Lifts the limit of 25 left by the first copy; 40 bytes still exceed the capacity of 32.
    buffer->clear();
    EXPECT_THROW(StreamUtils::copyStream(tooMuch, *buffer), ArgumentException);
}

// A transfer buffer of no bytes can never make progress, so it is refused before anything is read.
TEST(StreamUtilsTest, AnEmptyOrNegativeTransferBufferIsRefused) {
    ByteArrayInputStream input(pattern(10));
    ByteArrayOutputStream output;
    auto buffer = BufferUtils::newByteBuffer(16);
    EXPECT_THROW(StreamUtils::copyStream(input, output, 0), ArgumentException);
    EXPECT_THROW(StreamUtils::copyStream(input, output, std::span<int8_t>()), ArgumentException);
    EXPECT_THROW(StreamUtils::copyStream(input, *buffer, 0), ArgumentException);
    EXPECT_THROW(StreamUtils::copyStream(input, output, -1), ArgumentException);
    // The same input went through all four refused calls and still has its 10 bytes.
    EXPECT_EQ(input.available(), 10);
    EXPECT_EQ(output.size(), 0);
}

// Gives its bytes, then fails on the next read.
class BreakingStream : public TrickleStream {
public:
    using TrickleStream::TrickleStream;
    int32_t read(std::span<int8_t> buffer) override {
        int32_t n = TrickleStream::read(buffer);
        // Turns the normal end into a failure, so the error comes only after the last byte has
        // been delivered.
        if (n < 0) throw IOException("connection lost");
        return n;
    }
};

TEST(StreamUtilsTest, AReadFailurePropagatesAndKeepsWhatWasCopied) {
    BreakingStream input(pattern(10));
    ByteArrayOutputStream output;
    try {
        // With a buffer of 4 the ten bytes arrive as 4, 4 and 2, and the next read throws. All ten
        // are in the output by then.
        StreamUtils::copyStream(input, output, 4);
        FAIL();
    } catch (const IOException &e) {
        EXPECT_STREQ(e.what(), "connection lost");
    }
    EXPECT_EQ(output.toByteArray(), pattern(10));
    BreakingStream whole(pattern(3));
    // When collecting into an array the caller gets only the error, not the bytes read before it.
    EXPECT_THROW(StreamUtils::copyStreamToByteArray(whole), IOException);
}

// A count below -1 must not be copied as a size, and 0 for a buffer with room would be read again forever.
TEST(StreamUtilsTest, AStreamThatMiscountsItsReadsEndsTheCopyWithAnError) {
    for (int32_t count : {-5, std::numeric_limits<int32_t>::min(), 0}) {
        SCOPED_TRACE(count);
        // One stream for each of the two copies, so neither depends on how the other left its
        // source.
        test::MiscountingStream toBytes(count), toBuffer(count);
        EXPECT_THROW(StreamUtils::copyStreamToByteArray(toBytes), IOException);
        auto buffer = BufferUtils::newByteBuffer(64);
        EXPECT_THROW(StreamUtils::copyStream(toBuffer, *buffer), IOException);
        EXPECT_EQ(buffer->position(), 0);
    }
}

TEST(StreamUtilsTest, FilesCopyThroughStreams) {
    test::TempDir dir;
    std::string source = (dir.path() / "source.bin").string(), copy = (dir.path() / "copy.bin").string();
    const std::vector<int8_t> content = pattern(9000);
    {
        FileOutputStream output(source);
        output.write(content);
        // Closed before the file is opened for reading, so that buffered bytes are on disk and the
        // available count below is the full 9000.
        output.close();
    }
    FileInputStream input(source);
    EXPECT_EQ(input.available(), 9000);
    FileOutputStream output(copy);
    StreamUtils::copyStream(input, output, 1000);
    // Closed in the normal way, since a failed write must surface here and the copy is read back
    // next. The input has nothing left to lose and can be closed quietly.
    output.close();
    StreamUtils::closeQuietly(&input);
    FileInputStream back(copy);
    EXPECT_EQ(StreamUtils::copyStreamToByteArray(back), content);

    try {
        FileInputStream missing((dir.path() / "missing").string());
        FAIL();
    } catch (const IOException &e) {
        // The error has to name the path that could not be opened.
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos);
    }
}

// A writer's last buffered bytes are written by its close: closing it normally reports a failed write, where
// a quiet close would pass it off as success.
TEST(StreamUtilsTest, ClosingAWriterReportsAFailedWrite) {
    // On Linux each write to this device fails for lack of space; systems without it skip the
    // test.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    FileOutputStream full("/dev/full");
    // 100 bytes stay in the stream's buffer, so this call succeeds and the failure appears only
    // when close writes them out.
    full.write(pattern(100));
    EXPECT_THROW(full.close(), IOException);
}

TEST(StreamUtilsTest, CloseQuietlyIgnoresNullAndFailures) {
    StreamUtils::closeQuietly(nullptr);
    FailingClose failing;
    StreamUtils::closeQuietly(&failing);
    // Shows that closing this stream does throw, so the quiet close above really swallowed an
    // error.
    EXPECT_THROW(failing.close(), IOException);
}

} // namespace
} // namespace vuz
