#pragma once
// Byte arrays written as lists of values 0..255 (or characters), for tables of binary input.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vuz::test {

inline std::vector<int8_t> bytesOf(std::initializer_list<int> values) {
    std::vector<int8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<int8_t>(v));
    return bytes;
}

} // namespace vuz::test
