#pragma once
// Integer and float helpers with the arithmetic the engine relies on: two's-complement wrapping, unsigned
// shifts, saturating float-to-integer conversion and checked integer division.

#include <bit>
#include <cstdint>
#include <limits>

#include "vuz/utils/Exceptions.h"

namespace vuz {

// Truncates toward zero, saturates at the type's limits and maps NaN to 0.
constexpr int32_t toInt(double value) {
    if (value != value) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

constexpr int64_t toLong(double value) {
    if (value != value) return 0;
    if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

constexpr int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t wrapNeg(int32_t a) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}

constexpr int64_t wrapAdd(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
constexpr int64_t wrapSub(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
constexpr int64_t wrapMul(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
constexpr int64_t wrapNeg(int64_t a) {
    return static_cast<int64_t>(0ull - static_cast<uint64_t>(a));
}

// Shifts use only the low 5 (int) or 6 (long) bits of the count.
constexpr int32_t ushr(int32_t value, int count) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) >> (count & 31));
}
constexpr int64_t ushr(int64_t value, int count) {
    return static_cast<int64_t>(static_cast<uint64_t>(value) >> (count & 63));
}
constexpr int32_t shl(int32_t value, int count) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) << (count & 31));
}
constexpr int64_t shl(int64_t value, int count) {
    return static_cast<int64_t>(static_cast<uint64_t>(value) << (count & 63));
}
constexpr int32_t sar(int32_t value, int count) {
    return value >> (count & 31);
}
constexpr int64_t sar(int64_t value, int count) {
    return value >> (count & 63);
}

// Integer division and remainder that raise on a zero divisor and wrap MIN / -1.
inline int32_t divide(int32_t a, int32_t b) {
    if (b == 0) throw ArithmeticException("/ by zero");
    if (b == -1) return wrapNeg(a);
    return a / b;
}
inline int32_t remainder(int32_t a, int32_t b) {
    if (b == 0) throw ArithmeticException("/ by zero");
    if (b == -1) return 0;
    return a % b;
}
inline int64_t divide(int64_t a, int64_t b) {
    if (b == 0) throw ArithmeticException("/ by zero");
    if (b == -1) return wrapNeg(a);
    return a / b;
}
inline int64_t remainder(int64_t a, int64_t b) {
    if (b == 0) throw ArithmeticException("/ by zero");
    if (b == -1) return 0;
    return a % b;
}

// Raw IEEE-754 bit patterns.
constexpr int32_t rawBits(float value) {
    return std::bit_cast<int32_t>(value);
}
constexpr int64_t rawBits(double value) {
    return std::bit_cast<int64_t>(value);
}
// Bit patterns with every NaN folded to the canonical one, as equality and hashing of boxed numbers use.
constexpr int32_t canonicalBits(float value) {
    return value != value ? 0x7FC00000 : rawBits(value);
}
constexpr int64_t canonicalBits(double value) {
    return value != value ? 0x7FF8000000000000LL : rawBits(value);
}

// The total order of boxed floats: -0.0 below 0.0, NaN above everything.
template <class F> constexpr int compareFloat(F a, F b) {
    if (a < b) return -1;
    if (a > b) return 1;
    auto x = canonicalBits(a), y = canonicalBits(b);
    return x == y ? 0 : (x < y ? -1 : 1);
}

// The platform's float minimum and maximum: a NaN operand wins and -0.0 counts as below 0.0.
template <class F> constexpr F minFloat(F a, F b) {
    if (a != a) return a;
    if (a == 0 && b == 0) return rawBits(b) < 0 ? b : a;
    return a <= b ? a : b;
}
template <class F> constexpr F maxFloat(F a, F b) {
    if (a != a) return a;
    if (a == 0 && b == 0) return rawBits(a) < 0 ? b : a;
    return a >= b ? a : b;
}

} // namespace vuz
