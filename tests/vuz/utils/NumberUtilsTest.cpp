/*
 * Checks conversions between floating-point numbers and their bits, and the packing of a 32-bit
 * colour into a float. Packing gives up one bit of the top byte, and unpacking rescales that byte,
 * so a round trip can change it.
 */
#include "vuz/utils/NumberUtils.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

using namespace vuz;

TEST(NumberUtilsTest, FloatBits) {
    float negativeNaN = std::bit_cast<float>(static_cast<int32_t>(0xFFC00001u));
    float payloadNaN = std::bit_cast<float>(0x7F800123);
    // The plain conversion turns any NaN here into the one canonical pattern, while the raw one
    // keeps sign and payload.
    EXPECT_EQ(NumberUtils::floatToIntBits(negativeNaN), 0x7FC00000);
    EXPECT_EQ(NumberUtils::floatToIntBits(payloadNaN), 0x7FC00000);
    EXPECT_EQ(NumberUtils::floatToRawIntBits(negativeNaN), static_cast<int32_t>(0xFFC00001u));
    EXPECT_EQ(NumberUtils::floatToIntBits(-0.0f), static_cast<int32_t>(0x80000000u));
    EXPECT_EQ(NumberUtils::floatToIntBits(0.0f), 0);
    EXPECT_EQ(NumberUtils::floatToIntBits(1.0f), 0x3F800000);
    EXPECT_EQ(NumberUtils::doubleToLongBits(-std::numeric_limits<double>::quiet_NaN()), 0x7FF8000000000000LL);
    EXPECT_EQ(NumberUtils::doubleToLongBits(1.0), 0x3FF0000000000000LL);
    EXPECT_EQ(NumberUtils::longBitsToDouble(0x4000000000000000LL), 2.0);
    // Raw conversion must return the same bits in both directions, for a tiny subnormal, NaNs and
    // negative zero alike.
    for (int32_t bits : {0, 1, 0x7F800001, static_cast<int32_t>(0xFFC00001u), static_cast<int32_t>(0x80000000u)})
        EXPECT_EQ(NumberUtils::floatToRawIntBits(NumberUtils::intBitsToFloat(bits)), bits);
}

TEST(NumberUtilsTest, ColourPacking) {
    struct Case {
        uint32_t in;
        uint32_t out; // after intToFloatColor then floatToIntColor
    } cases[] = {
        {0xFFFFFFFFu, 0xFFFFFFFFu}, {0x81123456u, 0x80123456u}, {0x00ABCDEFu, 0x00ABCDEFu},
        {0xFE000000u, 0xFF000000u}, {0x01000000u, 0x00000000u}, {0x7F7F7F7Fu, 0x7E7F7F7Fu},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.in);
        float packed = NumberUtils::intToFloatColor(static_cast<int32_t>(c.in));
        // Bit 24 is cleared, so the exponent bits cannot all be set and the packed colour is not a
        // NaN. Unpacking scales the top byte by 255 / 254: 0x81 is packed as 0x80 and stays 0x80,
        // while 0xFE becomes 0xFF.
        EXPECT_EQ(static_cast<uint32_t>(NumberUtils::floatToRawIntBits(packed)), c.in & 0xFEFFFFFFu);
        EXPECT_FALSE(packed != packed);
        EXPECT_EQ(static_cast<uint32_t>(NumberUtils::floatToIntColor(packed)), c.out);
    }
    // A float whose top byte is 0 comes back unchanged; 254 widens to 255.
    EXPECT_EQ(NumberUtils::floatToIntColor(NumberUtils::intBitsToFloat(0x00123456)), 0x00123456);
    // 126 * 255 / 254 is about 126.5 and is cut back to 126, so 0x7E is unchanged.
    EXPECT_EQ(static_cast<uint32_t>(NumberUtils::floatToIntColor(NumberUtils::intBitsToFloat(0x7E123456))),
              0x7E123456u);
    EXPECT_EQ(static_cast<uint32_t>(NumberUtils::floatToIntColor(std::bit_cast<float>(0xFE123456u))), 0xFF123456u);
}
