#pragma once
// Internal to the image file readers and writers: 32-bit big-endian numbers and exact reads on byte streams.

#include <cstdint>
#include <span>

namespace vuz {

class InputStream;
class OutputStream;

// Reads exactly buffer.size() bytes; IOException "EOF" when the stream ends first.
void readFully(InputStream &input, std::span<int8_t> buffer);
int32_t readBigEndianInt(InputStream &input);
void writeBigEndianInt(OutputStream &output, int32_t value);

} // namespace vuz
