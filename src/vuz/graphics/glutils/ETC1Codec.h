#pragma once
// The native ETC1 codec under ETC1: encodes RGB565 or RGB888 images into 4x4 blocks of 64 bits and decodes
// them back, and writes and checks the 16-byte PKM header. Nothing here checks buffer sizes: callers pass
// buffers of at least etc1_encoded_size bytes of blocks and width * height pixels.

#include <cstdint>

namespace vuz {

constexpr uint32_t PKM_HEADER_BYTES = 16;

// ((width + 3) & ~3) * ((height + 3) & ~3) / 2.
uint32_t etc1_encoded_size(uint32_t width, uint32_t height);

void pkm_write_header(uint8_t *header, uint32_t width, uint32_t height);
bool pkm_is_valid(const uint8_t *header);
uint32_t pkm_width(const uint8_t *header);
uint32_t pkm_height(const uint8_t *header);

// One block: 16 RGB888 pixels, pixel (x, y) at byte 3 * (x + 4y); mask bit 4y + x marks the pixels that count.
void etc1_block_encode(const uint8_t *pixels, uint32_t mask, uint8_t *block);
void etc1_block_decode(const uint8_t *block, uint8_t *pixels);

// Whole images; pixel size 2 (RGB565, little-endian) or 3 (RGB888). Answer 0, or -1 for another pixel size.
int etc1_image_encode(const uint8_t *pixels, uint32_t width, uint32_t height, uint32_t pixelSize, uint32_t stride,
                      uint8_t *blocks);
int etc1_image_decode(const uint8_t *blocks, uint8_t *pixels, uint32_t width, uint32_t height, uint32_t pixelSize,
                      uint32_t stride);

} // namespace vuz
