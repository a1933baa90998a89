#pragma once
// A growable array of unboxed 16-bit signed integers (see NumberArray for the shared behaviour).

#include <cstdint>

#include "vuz/utils/NumberArray.h"

namespace vuz {

class ShortArray : public NumberArray<int16_t, ShortArray> {
public:
    using NumberArray::NumberArray;
    explicit ShortArray(const ShortArray &other) : NumberArray(other) {}

    using NumberArray::add;
    // Appends the low 16 bits of value.
    void add(int32_t value);
};

} // namespace vuz
