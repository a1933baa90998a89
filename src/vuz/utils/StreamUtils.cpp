/*
 * Moves data block by block through a transfer buffer until the input's read gives -1. The short
 * overloads fill in a default size or allocate the buffer and end in the overload that loops; the
 * byte array and text copies collect in memory first. Each count comes from readChecked, so with a
 * non-empty buffer a block brings at least one unit and the loops advance.
 */
#include "vuz/utils/StreamUtils.h"

#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/InputStreamReader.h"
#include "vuz/utils/ReadCount.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

std::vector<int8_t> transferBuffer(int32_t size) {
    // Tested before the cast, which would make a negative size huge; 0 passes here and is refused
    // by checkTransfer.
    if (size < 0) throw ArgumentException("Negative buffer size: " + toText(size));
    return std::vector<int8_t>(static_cast<size_t>(size));
}

// A read into an empty buffer reads nothing, so a copy through one would never end.
void checkTransfer(std::span<const int8_t> buffer) {
    if (buffer.empty()) throw ArgumentException("The transfer buffer cannot be empty.");
}

} // namespace

const std::vector<int8_t> StreamUtils::EMPTY_BYTES;

std::vector<int8_t> StreamUtils::OptimizedByteArrayOutputStream::toByteArray() {
    std::lock_guard guard(lock);
    if (count == buf.size()) {
        // The storage is given away, so the count goes back to 0 with it; a stale count would
        // point past the emptied storage.
        count = 0;
        return std::move(buf);
    }
    return std::vector<int8_t>(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(count));
}

void StreamUtils::copyStream(InputStream &input, OutputStream &output) {
    copyStream(input, output, DEFAULT_BUFFER_SIZE);
}

void StreamUtils::copyStream(InputStream &input, OutputStream &output, int32_t bufferSize) {
    std::vector<int8_t> buffer = transferBuffer(bufferSize);
    copyStream(input, output, std::span<int8_t>(buffer));
}

void StreamUtils::copyStream(InputStream &input, OutputStream &output, std::span<int8_t> buffer) {
    checkTransfer(buffer);
    int32_t n;
    while ((n = readChecked(input, buffer)) != -1)
        output.write(buffer.first(static_cast<size_t>(n)));
}

void StreamUtils::copyStream(InputStream &input, ByteBuffer &buffer) {
    copyStream(input, buffer, DEFAULT_BUFFER_SIZE);
}

void StreamUtils::copyStream(InputStream &input, ByteBuffer &buffer, int32_t bufferSize) {
    std::vector<int8_t> transfer = transferBuffer(bufferSize);
    copyStream(input, buffer, std::span<int8_t>(transfer));
}

int32_t StreamUtils::copyStream(InputStream &input, ByteBuffer &buffer, std::span<int8_t> transfer) {
    checkTransfer(transfer);
    int32_t start = buffer.position();
    int32_t total = 0;
    int32_t n;
    while ((n = readChecked(input, transfer)) != -1) {
        BufferUtils::copy(std::span<const int8_t>(transfer), 0, buffer, n);
        total += n;
        // The position moves on after each block so that the next is placed behind it: start 10
        // and blocks of 4096 and 100 give 4106, then 4206.
        buffer.position(start + total);
    }
    // Back to the start, so the caller can read what was copied.
    buffer.position(start);
    return total;
}

std::vector<int8_t> StreamUtils::copyStreamToByteArray(InputStream &input) {
    // available() serves only as a first guess of the size; the copy runs to the end of the input
    // whatever it says.
    return copyStreamToByteArray(input, input.available());
}

std::vector<int8_t> StreamUtils::copyStreamToByteArray(InputStream &input, int32_t estimatedSize) {
    OptimizedByteArrayOutputStream stream(std::max(0, estimatedSize));
    copyStream(input, stream);
    return stream.toByteArray();
}

std::string StreamUtils::copyStreamToString(InputStream &input) {
    return copyStreamToString(input, input.available(), std::nullopt);
}

std::string StreamUtils::copyStreamToString(InputStream &input, int32_t estimatedSize) {
    return copyStreamToString(input, estimatedSize, std::nullopt);
}

std::string StreamUtils::copyStreamToString(InputStream &input, int32_t estimatedSize,
                                            const std::optional<std::string> &charset) {
    InputStreamReader reader(input, charset);
    std::u16string text;
    text.reserve(static_cast<size_t>(std::max(0, estimatedSize)));
    char16_t buffer[DEFAULT_BUFFER_SIZE];
    int32_t n;
    while ((n = readChecked(reader, buffer)) != -1)
        text.append(buffer, static_cast<size_t>(n));
    // Converted in one go at the end, since a surrogate pair may be split between two blocks.
    return toUtf8(text);
}

void StreamUtils::checkBufferSize(int32_t size) {
    if (size <= 0) throw ArgumentException("Buffer size <= 0");
}

void StreamUtils::closeQuietly(Closeable *closeable) noexcept {
    if (!closeable) return;
    try {
        closeable->close();
    } catch (...) {
    }
}

} // namespace vuz
