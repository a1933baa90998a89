/*
 * Encodes and decodes ETC1, where each 4x4 pixel block becomes 8 bytes: a high word with two base
 * colours, two modifier table numbers and the mode bits, and a low word with a 2-bit index per
 * pixel. The image functions cut the picture into blocks row by row and convert between RGB565 or
 * RGB888 and the 3-byte pixels the block functions use. Encoding tries the block split side by
 * side and one above the other, and keeps the split with the smaller error. Callers must supply
 * large enough buffers, since no function here knows their length.
 */
#include "vuz/graphics/glutils/ETC1Codec.h"

#include <algorithm>
#include <cstring>

namespace vuz {
namespace {

// The row is the table number stored in the block, the column the low bit of a pixel's index; the
// high bit of the index negates the value.
constexpr int MODIFIERS[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
constexpr uint8_t PKM_MAGIC[6] = {'P', 'K', 'M', ' ', '1', '0'};

struct Rgb {
    int r, g, b;
};

// The block's two words as built so far, and the summed weighted error of the pixels scored; lower
// is better.
struct Candidate {
    uint32_t high, low, score;
};

uint32_t readBE32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | p[2] << 8 | p[3];
}
void writeBE32(uint8_t *p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}
uint32_t readBE16(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) << 8 | p[1];
}
void writeBE16(uint8_t *p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

// Repeats the 4 bits in both halves of the byte, so 10 (0xA) becomes 170 (0xAA). The mask lets
// callers pass a shifted word with other fields still above.
int expand4(uint32_t v) {
    return static_cast<int>((v & 15) * 17);
}
// Refills the low 3 bits from the top ones, so that 31 reaches 255 and 16 becomes 132. Masks its
// input as expand4 does.
int expand5(uint32_t v) {
    v &= 31;
    return static_cast<int>(v << 3 | v >> 2);
}
// Reads 3 bits as two's complement, from -4 to 3: 5 gives -3.
int delta3(uint32_t bits) {
    bits &= 7;
    return bits < 4 ? static_cast<int>(bits) : static_cast<int>(bits) - 8;
}
int clamp255(int v) {
    return std::clamp(v, 0, 255);
}
// For table 0, k from 0 to 3 gives 2, 8, -2 and -8.
int modifier(int table, uint32_t k) {
    int value = MODIFIERS[table][k & 1];
    return k & 2 ? -value : value;
}

// With flip the second half is the lower two rows, without it the right two columns.
bool inHalf2(bool flip, int x, int y) {
    return flip ? y >= 2 : x >= 2;
}

// Averages of the masked pixels of a half, always divided by 8 with rounding.
Rgb average(const uint8_t *pixels, uint32_t mask, bool flip, bool second) {
    int sum[3] = {0, 0, 0};
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            if ((mask >> (4 * y + x) & 1) && inHalf2(flip, x, y) == second)
                for (int c = 0; c < 3; c++)
                    sum[c] += pixels[3 * (x + 4 * y) + c];
    // The divisor is the pixel count of a full half, whatever the mask leaves: 4 pixels of 200
    // give (800 + 4) >> 3 = 100, and an empty half gives 0.
    return {(sum[0] + 4) >> 3, (sum[1] + 4) >> 3, (sum[2] + 4) >> 3};
}

// Scales 0..255 to 0..levels with rounding and without a division: 200 at 31 levels gives d =
// 6200, then (6200 + 24 + 128) >> 8 = 24.
uint32_t quantise(int v, int levels) {
    uint32_t d = static_cast<uint32_t>(levels * v);
    return (d + (d >> 8) + 128) >> 8;
}

// Picks each masked pixel's modifier of the half, sets its index bits and adds its error.
void scoreHalf(const uint8_t *pixels, uint32_t mask, bool flip, bool second, Rgb base, int table,
               Candidate &candidate) {
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) {
            // Pixels outside the mask keep index 0 and add no error, so padding at the image edge
            // has no say in the choice of table.
            if (!(mask >> (4 * y + x) & 1) || inHalf2(flip, x, y) != second) continue;
            const uint8_t *p = pixels + 3 * (x + 4 * y);
            uint32_t bestError = UINT32_MAX, bestK = 0;
            for (uint32_t k = 0; k < 4; k++) {
                int m = modifier(table, k);
                int dr = clamp255(base.r + m) - p[0], dg = clamp255(base.g + m) - p[1],
                    db = clamp255(base.b + m) - p[2];
                // Green errors weigh most and blue ones least. Sixteen pixels at the largest error
                // stay far below the uint32_t range.
                uint32_t error = static_cast<uint32_t>(6 * dg * dg + 3 * dr * dr + db * db);
                if (error < bestError) {
                    bestError = error;
                    bestK = k;
                }
            }
            // Index bits run down the columns, whereas the mask and the pixel array run along the
            // rows. The pixel at x = 1, y = 2 has bit 6, so k = 3 sets bits 22 and 6. The decoder
            // must use the same order.
            int bit = 4 * x + y;
            candidate.low |= (bestK >> 1) << (16 + bit) | (bestK & 1) << bit;
            candidate.score += bestError;
        }
    }
}

// Fixes the base colours first, then finds the best table for each half. The halves share no
// pixels, so 8 + 8 trials find the same best as all 64 pairs would.
Candidate encodePair(const uint8_t *pixels, uint32_t mask, bool flip, Rgb c1, Rgb c2) {
    uint32_t high = flip ? 1 : 0;
    Rgb base1, base2;
    int r1 = static_cast<int>(quantise(c1.r, 31)), g1 = static_cast<int>(quantise(c1.g, 31)),
        b1 = static_cast<int>(quantise(c1.b, 31));
    int r2 = static_cast<int>(quantise(c2.r, 31)), g2 = static_cast<int>(quantise(c2.g, 31)),
        b2 = static_cast<int>(quantise(c2.b, 31));
    int dr = r2 - r1, dg = g2 - g1, db = b2 - b1;
    auto small = [](int d) { return d >= -4 && d <= 3; };
    // If each channel of the second colour lies within -4..3 of the first, the block stores 5-bit
    // colours and 3-bit differences, marked by the bit of value 2. Red 20 and 17 give -3, stored
    // as 5. Otherwise both colours are stored with 4 bits per channel.
    if (small(dr) && small(dg) && small(db)) {
        high |= static_cast<uint32_t>(r1) << 27 | static_cast<uint32_t>(dr & 7) << 24 |
                static_cast<uint32_t>(g1) << 19 | static_cast<uint32_t>(dg & 7) << 16 |
                static_cast<uint32_t>(b1) << 11 | static_cast<uint32_t>(db & 7) << 8 | 2;
        // Errors are measured against the expanded colours, since those are what the decoder will
        // see.
        base1 = {expand5(r1), expand5(g1), expand5(b1)};
        base2 = {expand5(r2), expand5(g2), expand5(b2)};
    } else {
        uint32_t qr1 = quantise(c1.r, 15), qg1 = quantise(c1.g, 15), qb1 = quantise(c1.b, 15);
        uint32_t qr2 = quantise(c2.r, 15), qg2 = quantise(c2.g, 15), qb2 = quantise(c2.b, 15);
        high |= qr1 << 28 | qr2 << 24 | qg1 << 20 | qg2 << 16 | qb1 << 12 | qb2 << 8;
        base1 = {expand4(qr1), expand4(qg1), expand4(qb1)};
        base2 = {expand4(qr2), expand4(qg2), expand4(qb2)};
    }
    Candidate best{high, 0, UINT32_MAX};
    for (int t = 0; t < 8; t++) {
        Candidate candidate{high | static_cast<uint32_t>(t) << 5, 0, 0};
        scoreHalf(pixels, mask, flip, false, base1, t, candidate);
        if (candidate.score < best.score) best = candidate;
    }
    Candidate half1 = best;
    for (int t = 0; t < 8; t++) {
        Candidate candidate{half1.high | static_cast<uint32_t>(t) << 2, half1.low, half1.score};
        scoreHalf(pixels, mask, flip, true, base2, t, candidate);
        // The first table must replace best unconditionally: best still holds the result for the
        // first half alone, whose score no candidate for both halves can undercut.
        if (t == 0 || candidate.score < best.score) best = candidate;
    }
    return best;
}

// RGB565 comes low byte first. Each channel is widened by repeating its top bits, so the bytes 00
// F8 read as 255, 0, 0.
void readPixel(const uint8_t *p, uint32_t pixelSize, uint8_t *rgb) {
    if (pixelSize == 3) {
        std::memcpy(rgb, p, 3);
        return;
    }
    uint32_t v = p[0] | p[1] << 8;
    uint32_t r = v >> 11 & 31, g = v >> 5 & 63, b = v & 31;
    rgb[0] = static_cast<uint8_t>(r << 3 | r >> 2);
    rgb[1] = static_cast<uint8_t>(g << 2 | g >> 4);
    rgb[2] = static_cast<uint8_t>(b << 3 | b >> 2);
}

// Drops the low bits that readPixel fills in, so an RGB565 value that is read and written again
// comes out unchanged.
void writePixel(uint8_t *p, uint32_t pixelSize, const uint8_t *rgb) {
    if (pixelSize == 3) {
        std::memcpy(p, rgb, 3);
        return;
    }
    uint32_t v = static_cast<uint32_t>(rgb[0] >> 3) << 11 | static_cast<uint32_t>(rgb[1] >> 2) << 5 | rgb[2] >> 3;
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

uint32_t etc1_encoded_size(uint32_t width, uint32_t height) {
    return ((width + 3) & ~3u) * ((height + 3) & ~3u) / 2;
}

// The layout is 6 magic bytes, a zero field, the size rounded up to whole blocks and the real
// size, in 16-bit big-endian fields. For 10x5 they hold 0, 12, 8, 10 and 5.
void pkm_write_header(uint8_t *header, uint32_t width, uint32_t height) {
    std::memcpy(header, PKM_MAGIC, 6);
    writeBE16(header + 6, 0);
    writeBE16(header + 8, (width + 3) & ~3u);
    writeBE16(header + 10, (height + 3) & ~3u);
    writeBE16(header + 12, width);
    writeBE16(header + 14, height);
}

bool pkm_is_valid(const uint8_t *header) {
    if (std::memcmp(header, PKM_MAGIC, 6) != 0 || readBE16(header + 6) != 0) return false;
    uint32_t encodedWidth = readBE16(header + 8), encodedHeight = readBE16(header + 10);
    uint32_t width = readBE16(header + 12), height = readBE16(header + 14);
    // The >= tests come first because the unsigned differences would wrap otherwise. A width of 10
    // passes with 12 but not with 16.
    return encodedWidth >= width && encodedWidth - width < 4 && encodedHeight >= height && encodedHeight - height < 4;
}

uint32_t pkm_width(const uint8_t *header) {
    return readBE16(header + 12);
}

uint32_t pkm_height(const uint8_t *header) {
    return readBE16(header + 14);
}

void etc1_block_encode(const uint8_t *pixels, uint32_t mask, uint8_t *block) {
    Rgb left = average(pixels, mask, false, false), right = average(pixels, mask, false, true);
    Rgb top = average(pixels, mask, true, false), bottom = average(pixels, mask, true, true);
    Candidate best = encodePair(pixels, mask, false, left, right);
    Candidate flipped = encodePair(pixels, mask, true, top, bottom);
    // On a tie the unflipped split stays.
    if (flipped.score < best.score) best = flipped;
    writeBE32(block, best.high);
    writeBE32(block + 4, best.low);
}

void etc1_block_decode(const uint8_t *block, uint8_t *pixels) {
    uint32_t high = readBE32(block), low = readBE32(block + 4);
    Rgb base1, base2;
    if (high & 2) {
        // The shifted words still carry higher fields, which expand5 masks off. The same mask
        // makes a base plus difference wrap within 5 bits, so 30 + 3 gives 1.
        uint32_t r = high >> 27, g = high >> 19, b = high >> 11;
        base1 = {expand5(r), expand5(g), expand5(b)};
        base2 = {expand5(r + static_cast<uint32_t>(delta3(high >> 24))),
                 expand5(g + static_cast<uint32_t>(delta3(high >> 16))),
                 expand5(b + static_cast<uint32_t>(delta3(high >> 8)))};
    } else {
        base1 = {expand4(high >> 28), expand4(high >> 20), expand4(high >> 12)};
        base2 = {expand4(high >> 24), expand4(high >> 16), expand4(high >> 8)};
    }
    int table1 = static_cast<int>(high >> 5 & 7), table2 = static_cast<int>(high >> 2 & 7);
    bool flip = high & 1;
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) {
            int bit = 4 * x + y;
            uint32_t k = (low >> (16 + bit) & 1) << 1 | (low >> bit & 1);
            bool second = inHalf2(flip, x, y);
            const Rgb &base = second ? base2 : base1;
            int m = modifier(second ? table2 : table1, k);
            uint8_t *p = pixels + 3 * (x + 4 * y);
            p[0] = static_cast<uint8_t>(clamp255(base.r + m));
            p[1] = static_cast<uint8_t>(clamp255(base.g + m));
            p[2] = static_cast<uint8_t>(clamp255(base.b + m));
        }
    }
}

// Writes 8 bytes per block, left to right and then down; an image with a side of 0 writes none.
// Returns -1 before touching anything if the pixel size is not 2 or 3, otherwise 0.
int etc1_image_encode(const uint8_t *pixels, uint32_t width, uint32_t height, uint32_t pixelSize, uint32_t stride,
                      uint8_t *blocks) {
    if (pixelSize != 2 && pixelSize != 3) return -1;
    static constexpr uint32_t ROW_MASKS[5] = {0x0, 0xF, 0xFF, 0xFFF, 0xFFFF};
    static constexpr uint32_t COLUMN_MASKS[5] = {0x0, 0x1111, 0x3333, 0x7777, 0xFFFF};
    uint8_t block[48];
    for (uint32_t y = 0; y < height; y += 4) {
        uint32_t yEnd = std::min(height - y, 4u);
        for (uint32_t x = 0; x < width; x += 4) {
            uint32_t xEnd = std::min(width - x, 4u);
            // Clears what the previous block left where this one reaches past the image edge.
            std::memset(block, 0, sizeof block);
            for (uint32_t r = 0; r < yEnd; r++)
                for (uint32_t c = 0; c < xEnd; c++)
                    readPixel(pixels + static_cast<size_t>(y + r) * stride + static_cast<size_t>(x + c) * pixelSize,
                              pixelSize, block + 3 * (c + 4 * r));
            // Combining the masks marks the pixels inside the image: the corner block of a 6x5
            // image has 2 columns and 1 row, so 0xF & 0x3333 = 0x3.
            etc1_block_encode(block, ROW_MASKS[yEnd] & COLUMN_MASKS[xEnd], blocks);
            blocks += 8;
        }
    }
    return 0;
}

int etc1_image_decode(const uint8_t *blocks, uint8_t *pixels, uint32_t width, uint32_t height, uint32_t pixelSize,
                      uint32_t stride) {
    if (pixelSize != 2 && pixelSize != 3) return -1;
    uint8_t block[48];
    for (uint32_t y = 0; y < height; y += 4) {
        uint32_t yEnd = std::min(height - y, 4u);
        for (uint32_t x = 0; x < width; x += 4) {
            uint32_t xEnd = std::min(width - x, 4u);
            etc1_block_decode(blocks, block);
            blocks += 8;
            // The block is decoded whole, but only the part inside the image is written, so rows
            // and columns past the edge never reach the target.
            for (uint32_t r = 0; r < yEnd; r++)
                for (uint32_t c = 0; c < xEnd; c++)
                    writePixel(pixels + static_cast<size_t>(y + r) * stride + static_cast<size_t>(x + c) * pixelSize,
                               pixelSize, block + 3 * (c + 4 * r));
        }
    }
    return 0;
}

} // namespace vuz
