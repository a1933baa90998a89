#pragma once
// Bounds checks for the plain float arrays that math operations read and write, raising the index error
// before anything changes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz::ArrayBounds {

[[noreturn]] inline void outOfBounds(int64_t index, size_t length) {
    throw IndexException("Index " + toText(index) + " out of bounds for length " +
                         toText(static_cast<int64_t>(length)));
}

// Raises unless the array holds at least `needed` elements, naming the first missing index.
inline void require(size_t length, size_t needed) {
    if (length < needed) outOfBounds(static_cast<int64_t>(length), length);
}

} // namespace vuz::ArrayBounds
