/*
 * Reinterprets floating-point values as integers of equal width and back, and unpacks or packs
 * colours held in a float.
 */
#include "vuz/utils/NumberUtils.h"

#include <bit>

#include "vuz/utils/Numbers.h"

namespace vuz::NumberUtils {

int32_t floatToIntBits(float value) { return canonicalBits(value); }
int32_t floatToRawIntBits(float value) { return rawBits(value); }

int32_t floatToIntColor(float value) {
    int32_t bits = floatToRawIntBits(value);
    int32_t alpha = ushr(bits, 24);
    int32_t widened = toInt(static_cast<float>(alpha) * 1.003937f);
    // OR can only add bits: alpha 254 scales to 255 and regains its low bit, while 255 scales to
    // 256, which the shift drops, leaving 255.
    return bits | shl(widened, 24);
}

float intToFloatColor(int32_t value) { return std::bit_cast<float>(value & static_cast<int32_t>(0xFEFFFFFFu)); }
float intBitsToFloat(int32_t value) { return std::bit_cast<float>(value); }
int64_t doubleToLongBits(double value) { return canonicalBits(value); }
int64_t doubleToRawLongBits(double value) { return rawBits(value); }
double longBitsToDouble(int64_t value) { return std::bit_cast<double>(value); }

} // namespace vuz::NumberUtils
