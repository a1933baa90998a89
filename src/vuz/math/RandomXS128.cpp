/*
 * Advances two 64-bit state words and shapes the result into the requested type. All draws go
 * through nextLong(), so every kind of call moves the same sequence along, and a bounded draw may
 * take several steps. Changing a shift or the number of steps per call would change content
 * rebuilt from a seed.
 */
#include "vuz/math/RandomXS128.h"

#include <random>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"

namespace vuz {

namespace {
constexpr double NORM_DOUBLE = 0x1.0p-53;
constexpr double NORM_FLOAT = 0x1.0p-24;
} // namespace

RandomXS128::RandomXS128() {
    std::random_device device;
    uint64_t bits = (static_cast<uint64_t>(device()) << 32) ^ static_cast<uint64_t>(device());
    setSeed(static_cast<int64_t>(bits));
}

RandomXS128::RandomXS128(int64_t seed) {
    setSeed(seed);
}

RandomXS128::RandomXS128(int64_t seed0, int64_t seed1) {
    setState(seed0, seed1);
}

// The old second word becomes the first, and the result is the new second word plus the old one.
// Unsigned types give logical shifts and defined wrapping.
int64_t RandomXS128::nextLong() {
    uint64_t a = static_cast<uint64_t>(seed0);
    const uint64_t b = static_cast<uint64_t>(seed1);
    seed0 = static_cast<int64_t>(b);
    a ^= a << 23;
    const uint64_t s1 = a ^ b ^ (a >> 17) ^ (b >> 26);
    seed1 = static_cast<int64_t>(s1);
    return static_cast<int64_t>(s1 + b);
}

int32_t RandomXS128::nextInt() {
    return static_cast<int32_t>(nextLong());
}

int32_t RandomXS128::nextInt(int32_t n) {
    return static_cast<int32_t>(nextLong(static_cast<int64_t>(n)));
}

int64_t RandomXS128::nextLong(int64_t n) {
    if (n <= 0) throw ArgumentException("n must be positive");
    for (;;) {
        const int64_t bits = ushr(nextLong(), 1);
        // bits - value starts a block of n numbers; if its last member passes 2^63 - 1 the sum
        // wraps negative and the loop draws again. A power of two never needs a retry.
        const int64_t value = bits % n;
        // Rejects the incomplete last block of 2^63 so that every value is equally likely.
        if (wrapAdd(bits - value, n - 1) >= 0) return value;
    }
}

float RandomXS128::nextFloat() {
    // The top 24 bits fit a float exactly, so the cast cannot round up to 1.
    return static_cast<float>(static_cast<double>(ushr(nextLong(), 40)) * NORM_FLOAT);
}

double RandomXS128::nextDouble() {
    return static_cast<double>(ushr(nextLong(), 11)) * NORM_DOUBLE;
}

bool RandomXS128::nextBoolean() {
    return (nextLong() & 1) != 0;
}

int32_t RandomXS128::next(int32_t bits) {
    return static_cast<int32_t>(nextLong() & wrapSub(shl(int64_t(1), bits), int64_t(1)));
}

// Fills from the end, low byte first: ten bytes take one draw for indices 9 to 2 and another for 1
// and 0.
void RandomXS128::nextBytes(std::span<int8_t> bytes) {
    size_t i = bytes.size();
    while (i != 0) {
        int64_t v = nextLong();
        for (size_t n = i < 8 ? i : 8; n > 0; n--) {
            bytes[--i] = static_cast<int8_t>(v);
            v >>= 8;
        }
    }
}

void RandomXS128::setSeed(int64_t seed) {
    // Zero would give an all-zero state, which stays zero forever.
    const int64_t s0 = murmurHash3(seed == 0 ? std::numeric_limits<int64_t>::min() : seed);
    setState(s0, murmurHash3(s0));
}

// At least one word must be non-zero.
void RandomXS128::setState(int64_t s0, int64_t s1) {
    seed0 = s0;
    seed1 = s1;
}

// Each step is reversible, so different inputs give different outputs, and 0 maps to 0.
int64_t RandomXS128::murmurHash3(int64_t value) {
    uint64_t x = static_cast<uint64_t>(value);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ULL;
    x ^= x >> 33;
    return static_cast<int64_t>(x);
}

} // namespace vuz
