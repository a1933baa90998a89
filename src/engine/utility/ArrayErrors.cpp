/*
 * Builds the message for each failure of the game's array and throws it, so no function here
 * returns to its caller. Bad positions and source ranges become index errors, a bad capacity or
 * array range an argument error, and an exhausted iterator a no-element error.
 */
#include "engine/utility/ArrayErrors.h"

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace zerel::utility {

void ArrayErrors::index(int32_t index) {
    throw vuz::IndexException(vuz::toText(index));
}

void ArrayErrors::noElement(int32_t index) {
    throw vuz::NoElementException(vuz::toText(index));
}

void ArrayErrors::illegalCapacity(int32_t capacity) {
    throw vuz::ArgumentException("Illegal Capacity: " + vuz::toText(capacity));
}

void ArrayErrors::rangeAboveSize(int32_t start, int32_t count, int32_t size) {
    throw vuz::ArgumentException("offset + length must be <= size: " + vuz::toText(start) + " + " + vuz::toText(count) +
                                 " <= " + vuz::toText(size));
}

// The reported index is start + count, one past the last item wanted: start 2 and count 5 on
// length 4 reports 7.
void ArrayErrors::sourceOutOfBounds(int32_t start, int32_t count, int32_t length) {
    throw vuz::IndexException("arraycopy: last source index " + vuz::toText(start + count) +
                              " out of bounds for length " + vuz::toText(length));
}

void ArrayErrors::aboveSize(int32_t index, int32_t size) {
    throw vuz::IndexException("index can't be > size: " + vuz::toText(index) + " > " + vuz::toText(size));
}

} // namespace zerel::utility
