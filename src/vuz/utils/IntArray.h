#pragma once
// A growable array of unboxed 32-bit signed integers (see NumberArray for the shared behaviour).

#include <cstdint>

#include "vuz/utils/NumberArray.h"

namespace vuz {

class IntArray : public NumberArray<int32_t, IntArray> {
public:
    using NumberArray::NumberArray;
    explicit IntArray(const IntArray &other) : NumberArray(other) {}
};

} // namespace vuz
