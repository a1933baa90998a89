#pragma once
// Moves whole streams: into another stream, into a native byte buffer, into a byte array or into text; and
// closes streams while ignoring their errors (for inputs, and for clean-up after an error: a writer is closed
// with close(), so that a failed last write reaches its caller).

#include <optional>
#include <string>
#include <vector>

#include "vuz/utils/ByteArrayOutputStream.h"
#include "vuz/utils/InputStream.h"

namespace vuz {

class ByteBuffer;

class StreamUtils : public Object {
public:
    // An in-memory stream that hands its storage over instead of copying it when it is exactly full.
    class OptimizedByteArrayOutputStream : public ByteArrayOutputStream {
    public:
        explicit OptimizedByteArrayOutputStream(int32_t initialSize) : ByteArrayOutputStream(initialSize) {}
        // The bytes written: the storage itself (the stream is empty afterwards) when it holds exactly them,
        // otherwise a copy of the count written.
        std::vector<int8_t> toByteArray() override;
        // The live storage, which may be longer than the count written.
        const std::vector<int8_t> &getBuffer() const { return buf; }
    };

    static constexpr int32_t DEFAULT_BUFFER_SIZE = 4096;
    static const std::vector<int8_t> EMPTY_BYTES;

    // Copies until the input ends; neither stream is flushed or closed. A buffer size below 1 is refused.
    static void copyStream(InputStream &input, OutputStream &output);
    static void copyStream(InputStream &input, OutputStream &output, int32_t bufferSize);
    static void copyStream(InputStream &input, OutputStream &output, std::span<int8_t> buffer);
    // Copies into the buffer from its position, which is kept; the limit ends after the bytes copied. An
    // argument error when the buffer cannot take the next block.
    static void copyStream(InputStream &input, ByteBuffer &buffer);
    static void copyStream(InputStream &input, ByteBuffer &buffer, int32_t bufferSize);
    static int32_t copyStream(InputStream &input, ByteBuffer &buffer, std::span<int8_t> transfer);
    static std::vector<int8_t> copyStreamToByteArray(InputStream &input);
    static std::vector<int8_t> copyStreamToByteArray(InputStream &input, int32_t estimatedSize);
    // The text as UTF-8, decoded with the named character set (UTF-8 when none).
    static std::string copyStreamToString(InputStream &input);
    static std::string copyStreamToString(InputStream &input, int32_t estimatedSize);
    static std::string copyStreamToString(InputStream &input, int32_t estimatedSize,
                                          const std::optional<std::string> &charset);
    // Raises the argument error "Buffer size <= 0" for a buffer size below 1.
    static void checkBufferSize(int32_t size);
    // Closes the closeable (null: nothing) and drops any error of the close.
    static void closeQuietly(Closeable *closeable) noexcept;
};

} // namespace vuz
