#pragma once
// Plain arrays of a runtime element type (the typed containers' storage, the JSON mapper's array fields):
// creation, length and boxed element access.

#include <cstdint>

#include "vuz/utils/reflect/Value.h"

namespace vuz {

class ArrayReflection {
public:
    ArrayReflection() = delete;

    // An array of size elements of elementType, all zero (numbers), false or null.
    static Value newInstance(const Class *elementType, int32_t size);
    static int32_t getLength(const Value &array);
    static Value get(const Value &array, int32_t index);
    // Stores value, widened for arrays of numbers; an argument error when the element type cannot hold it.
    static void set(const Value &array, int32_t index, const Value &value);
};

} // namespace vuz
