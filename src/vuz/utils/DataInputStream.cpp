/*
 * Turns raw bytes from the wrapped stream into typed values. The typed readers go through
 * readBigEndian, which has readFully collect the exact byte count, then narrow or reinterpret the
 * result. No bytes are held back here, so typed reads and plain read() calls can be mixed.
 */
#include "vuz/utils/DataInputStream.h"

#include <bit>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ReadCount.h"
#include "vuz/utils/Text.h"

namespace vuz {

void DataInputStream::readFully(std::span<int8_t> buffer) {
    size_t done = 0;
    while (done < buffer.size()) {
        int32_t n = readChecked(input_, buffer.subspan(done));
        // Bytes taken before the end was met stay consumed; the message tells how many arrived.
        if (n < 0)
            throw EOFException("Input ends after " + toText(static_cast<int64_t>(done)) + " of " +
                               toText(static_cast<int64_t>(buffer.size())) + " bytes");
        done += static_cast<size_t>(n);
    }
}

// The count must be 1 to 8, the size of the local buffer.
uint64_t DataInputStream::readBigEndian(int bytes) {
    int8_t buffer[8];
    readFully(std::span<int8_t>(buffer, bytes));
    uint64_t value = 0;
    // Going through uint8_t stops a negative byte from sign-extending over the higher bits: 0x01,
    // 0xFF gives 511.
    for (int i = 0; i < bytes; i++)
        value = (value << 8) | static_cast<uint8_t>(buffer[i]);
    return value;
}

int8_t DataInputStream::readByte() {
    return static_cast<int8_t>(readBigEndian(1));
}
int32_t DataInputStream::readUnsignedByte() {
    return static_cast<int32_t>(readBigEndian(1));
}
int16_t DataInputStream::readShort() {
    return static_cast<int16_t>(readBigEndian(2));
}
int32_t DataInputStream::readUnsignedShort() {
    return static_cast<int32_t>(readBigEndian(2));
}
int32_t DataInputStream::readInt() {
    return static_cast<int32_t>(readBigEndian(4));
}
int64_t DataInputStream::readLong() {
    return static_cast<int64_t>(readBigEndian(8));
}
float DataInputStream::readFloat() {
    return std::bit_cast<float>(static_cast<uint32_t>(readBigEndian(4)));
}
double DataInputStream::readDouble() {
    return std::bit_cast<double>(readBigEndian(8));
}

} // namespace vuz
