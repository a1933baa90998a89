/*
 * Exercises the ETC1 block and image functions and the PKM header functions on small inputs whose
 * results can be worked out by hand. The block tests inspect the mode bits as well as the decoded
 * pixels, since a wrong mode could still decode to something close. The image test surrounds its
 * output with marker bytes to catch writes outside the visible pixels.
 */
#include "vuz/graphics/glutils/ETC1Codec.h"

#include <vector>

#include <gtest/gtest.h>

using namespace vuz;

namespace {

// Joins the first four bytes, most significant first, into the word with the base colours and mode
// bits. The casts keep a byte of 128 or more from being shifted into the sign bit of an int.
uint32_t high(const uint8_t *block) {
    return static_cast<uint32_t>(block[0]) << 24 | static_cast<uint32_t>(block[1]) << 16 | block[2] << 8 | block[3];
}

} // namespace

TEST(ETC1CodecTest, EncodedSizeRoundsUpToWholeBlocks) {
    EXPECT_EQ(8u, etc1_encoded_size(1, 1));
    EXPECT_EQ(8u, etc1_encoded_size(4, 4));
    // Five pixels need two blocks per axis, so 2 x 2 blocks of 8 bytes make 32.
    EXPECT_EQ(32u, etc1_encoded_size(5, 5));
    EXPECT_EQ(0u, etc1_encoded_size(0, 7));
}

TEST(ETC1CodecTest, UniformBlockIsDifferentialWithoutDeltasOrFlip) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; i++)
        pixels.insert(pixels.end(), {90, 140, 200});
    uint8_t block[8];
    // The mask has one bit per pixel; 0xFFFF marks all 16 as present.
    etc1_block_encode(pixels.data(), 0xFFFF, block);
    uint32_t h = high(block);
    EXPECT_EQ(2u, h & 3);          // differential, unflipped
    EXPECT_EQ(0u, h & 0x07070700); // all three deltas 0
    uint8_t decoded[48];
    etc1_block_decode(block, decoded);
    // ETC1 has no zero modifier, the smallest being 2, so a base that expands to 90 decodes at
    // best to 88 or 92.
    for (int i = 0; i < 48; i++)
        EXPECT_LE(std::abs(decoded[i] - pixels[i]), 4) << i;
}

TEST(ETC1CodecTest, BlackAndWhiteHalvesAreIndividualAndExact) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            pixels.insert(pixels.end(), 3, x < 2 ? 0 : 255);
    uint8_t block[8];
    etc1_block_encode(pixels.data(), 0xFFFF, block);
    uint32_t h = high(block);
    // A differential delta reaches only from -4 to 3 in 5-bit steps, too little to get from black
    // to white. Clamping at 0 and 255 then makes the result exact.
    EXPECT_EQ(0u, h & 3);                   // individual, unflipped
    EXPECT_EQ(0x0F0F0F00u, h & 0xFFFFFF00); // base colours 0 and 255
    uint8_t decoded[48];
    etc1_block_decode(block, decoded);
    EXPECT_EQ(pixels, std::vector<uint8_t>(decoded, decoded + 48));
}

TEST(ETC1CodecTest, PartialBlocksKeepPixelsBeyondTheImageOut) {
    // A 5x3 RGB565 image: two blocks; decoding writes only the 15 visible pixels.
    const uint32_t width = 5, height = 3, stride = width * 2;
    std::vector<uint8_t> image(stride * height, 0); // black: exact in ETC1
    std::vector<uint8_t> blocks(etc1_encoded_size(width, height));
    ASSERT_EQ(16u, blocks.size());
    ASSERT_EQ(0, etc1_image_encode(image.data(), width, height, 2, stride, blocks.data()));

    // The image takes 30 bytes. A fourth row would begin at byte 30, right in the four marker
    // bytes.
    std::vector<uint8_t> decoded(stride * height + 4, 0xAB);
    ASSERT_EQ(0, etc1_image_decode(blocks.data(), decoded.data(), width, height, 2, stride));
    EXPECT_EQ(image, std::vector<uint8_t>(decoded.begin(), decoded.end() - 4));
    EXPECT_EQ(std::vector<uint8_t>(4, 0xAB), std::vector<uint8_t>(decoded.end() - 4, decoded.end()));

    // RGB888 rows at a wider stride: the padding between rows stays untouched.
    std::vector<uint8_t> padded(2 * 16, 0xCD);
    // Two rows still need the same two blocks. Each row has 5 x 3 = 15 pixel bytes, leaving bytes
    // 15 and 31 as padding.
    ASSERT_EQ(0, etc1_image_decode(blocks.data(), padded.data(), 5, 2, 3, 16));
    EXPECT_EQ(std::vector<uint8_t>(15, 0), std::vector<uint8_t>(padded.begin(), padded.begin() + 15));
    EXPECT_EQ(0xCD, padded[15]);
    EXPECT_EQ(0xCD, padded[31]);

    EXPECT_EQ(-1, etc1_image_encode(image.data(), width, height, 4, stride, blocks.data()));
    EXPECT_EQ(-1, etc1_image_decode(blocks.data(), decoded.data(), width, height, 1, stride));
}

TEST(ETC1CodecTest, PkmHeader) {
    uint8_t header[16];
    pkm_write_header(header, 5, 3);
    // After the magic, version and format come four big-endian 16-bit sizes: the padded 8 x 4,
    // then the real 5 x 3.
    EXPECT_EQ((std::vector<uint8_t>{'P', 'K', 'M', ' ', '1', '0', 0, 0, 0, 8, 0, 4, 0, 5, 0, 3}),
              std::vector<uint8_t>(header, header + 16));
    EXPECT_TRUE(pkm_is_valid(header));
    EXPECT_EQ(5u, pkm_width(header));
    EXPECT_EQ(3u, pkm_height(header));

    uint8_t wrongFormat[16];
    std::copy(header, header + 16, wrongFormat);
    wrongFormat[7] = 1;
    EXPECT_FALSE(pkm_is_valid(wrongFormat));
    uint8_t narrow[16];
    std::copy(header, header + 16, narrow);
    // A padded width of 4 cannot hold the real width of 5.
    narrow[9] = 4;
    EXPECT_FALSE(pkm_is_valid(narrow));
    uint8_t magic[16];
    std::copy(header, header + 16, magic);
    magic[0] = 'Q';
    EXPECT_FALSE(pkm_is_valid(magic));
}
