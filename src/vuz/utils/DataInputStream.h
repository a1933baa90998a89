#pragma once
// Reads big-endian integers and IEEE 754 values from another stream. A read that finds the stream at its end
// before it has all its bytes raises EOFException. Closing it closes the stream it reads.

#include <cstdint>

#include "vuz/utils/InputStream.h"
#include "vuz/utils/ReadCount.h"

namespace vuz {

class DataInputStream : public InputStream {
public:
    explicit DataInputStream(InputStream &input) : input_(input) {}

    // Queries
    int32_t available() override { return input_.available(); }

    // Reading
    int32_t read(std::span<int8_t> buffer) override { return readChecked(input_, buffer); }
    // Fills the whole buffer or raises EOFException.
    void readFully(std::span<int8_t> buffer);
    int8_t readByte();
    int32_t readUnsignedByte();
    int16_t readShort();
    int32_t readUnsignedShort();
    char16_t readChar() { return static_cast<char16_t>(readUnsignedShort()); }
    int32_t readInt();
    int64_t readLong();
    float readFloat();
    double readDouble();
    void close() override { input_.close(); }

private:
    uint64_t readBigEndian(int bytes);

    InputStream &input_;
};

} // namespace vuz
