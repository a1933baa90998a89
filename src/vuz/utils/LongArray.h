#pragma once
// A growable array of unboxed 64-bit signed integers (see NumberArray for the shared behaviour).

#include <cstdint>

#include "vuz/utils/NumberArray.h"

namespace vuz {

class LongArray : public NumberArray<int64_t, LongArray> {
public:
    using NumberArray::NumberArray;
    explicit LongArray(const LongArray &other) : NumberArray(other) {}
};

} // namespace vuz
