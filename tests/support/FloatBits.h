#pragma once
// Float bit patterns for tests that check results to the bit.

#include <bit>
#include <cstdint>

namespace vuz::test {

inline uint32_t bitsOf(float value) { return std::bit_cast<uint32_t>(value); }
inline float fromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

} // namespace vuz::test
