#pragma once
// Conversions between floats and their IEEE-754 bit patterns, and between packed colours and the float
// that carries one to the renderer.

#include <cstdint>

namespace vuz::NumberUtils {

// Every NaN gives 0x7FC00000.
int32_t floatToIntBits(float value);
int32_t floatToRawIntBits(float value);
// The packed colour carried by value, the top byte widened back (254 becomes 255).
int32_t floatToIntColor(float value);
// Clears bit 24 so the float can never be a NaN or an infinity and survives every copy bit for bit.
float intToFloatColor(int32_t value);
float intBitsToFloat(int32_t value);
// Every NaN gives 0x7FF8000000000000.
int64_t doubleToLongBits(double value);
int64_t doubleToRawLongBits(double value);
double longBitsToDouble(int64_t value);

} // namespace vuz::NumberUtils
