/*
 * Moves 32-bit integers over byte streams highest byte first, with a read that repeats until its
 * buffer is full.
 */
#include "vuz/graphics/glutils/BigEndianStreams.h"

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/InputStream.h"
#include "vuz/utils/OutputStream.h"
#include "vuz/utils/ReadCount.h"

namespace vuz {

void readFully(InputStream &input, std::span<int8_t> buffer) {
    size_t done = 0;
    while (done < buffer.size()) {
        // One read may deliver only part of what is asked for, so the next continues behind the
        // bytes already there.
        int32_t count = readChecked(input, buffer.subspan(done));
        if (count < 0) throw IOException("EOF");
        done += static_cast<size_t>(count);
    }
}

int32_t readBigEndianInt(InputStream &input) {
    int8_t bytes[4];
    readFully(input, bytes);
    // Unsigned steps keep a byte such as -1 from spreading its sign over the bytes before it.
    uint32_t value = 0;
    for (int8_t b : bytes)
        value = value << 8 | static_cast<uint8_t>(b);
    return static_cast<int32_t>(value);
}

void writeBigEndianInt(OutputStream &output, int32_t value) {
    auto v = static_cast<uint32_t>(value);
    int8_t bytes[4] = {static_cast<int8_t>(v >> 24), static_cast<int8_t>(v >> 16), static_cast<int8_t>(v >> 8),
                       static_cast<int8_t>(v)};
    output.write(bytes);
}

} // namespace vuz
