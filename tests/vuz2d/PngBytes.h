/*
 * Assembles a PNG in memory from raw rows: signature, header chunk, one compressed data chunk and
 * end chunk. Each chunk is framed by the same helper, which relies on the big-endian writer for
 * length and check sum.
 */
#pragma once
// Hand-built PNG files of any 8-bit colour type, for decoding tests (the engine's own writer makes RGBA only).

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace vuz::test {

// Emits the highest byte first, as PNG requires: 0x01020304 becomes 1, 2, 3, 4.
inline void putBigEndian(std::vector<uint8_t> &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

inline void putChunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    // The check sum covers type and data but not the length, so these two are joined first. The
    // type must have at least four characters.
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// colourType 0 grey, 2 RGB, 4 grey+alpha, 6 RGBA; pixels hold the rows tightly packed, top row first.
inline std::vector<uint8_t> pngBytes(uint32_t width, uint32_t height, uint8_t colourType, int channels,
                                     const std::vector<uint8_t> &pixels) {
    std::vector<uint8_t> out = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<uint8_t> header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    putChunk(out, "IHDR", header);
    std::vector<uint8_t> raw;
    size_t rowBytes = static_cast<size_t>(width) * channels;
    for (uint32_t y = 0; y < height; y++) {
        // Every PNG row starts with a filter byte; 0 means the bytes are stored unfiltered.
        raw.push_back(0);
        raw.insert(raw.end(), pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes);
    }
    // Room for the worst case; compress then overwrites size with the length really used, and the
    // buffer is cut to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

} // namespace vuz::test
