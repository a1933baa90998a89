#pragma once
// A growable array of unboxed single-precision floats (see NumberArray for the shared behaviour). Values compare by
// IEEE equality (a NaN equals nothing, -0.0 equals 0.0) but hash by their raw bits..

#include <cstdint>

#include "vuz/utils/NumberArray.h"

namespace vuz {

class FloatArray : public NumberArray<float, FloatArray> {
public:
    using NumberArray::NumberArray;
    explicit FloatArray(const FloatArray &other) : NumberArray(other) {}

    using NumberArray::equals;
    // Equal within epsilon at every index; a NaN difference is never above epsilon, so it counts as equal.
    bool equals(const Object *object, float epsilon) const;
};

} // namespace vuz
