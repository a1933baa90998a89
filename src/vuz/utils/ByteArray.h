#pragma once
// A growable array of unboxed 8-bit signed integers (see NumberArray for the shared behaviour).

#include <cstdint>

#include "vuz/utils/NumberArray.h"

namespace vuz {

class ByteArray : public NumberArray<int8_t, ByteArray> {
public:
    using NumberArray::NumberArray;
    explicit ByteArray(const ByteArray &other) : NumberArray(other) {}
};

} // namespace vuz
