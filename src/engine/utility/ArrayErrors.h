#pragma once
// Internal to the game's array: its errors, raised out of line since they do not depend on the item type.

#include <cstdint>

namespace zerel::utility {

class ArrayErrors {
public:
    ArrayErrors() = delete;

    // An index error whose message is the index.
    [[noreturn]] static void index(int32_t index);
    [[noreturn]] static void noElement(int32_t index);
    [[noreturn]] static void illegalCapacity(int32_t capacity);
    // "offset + length must be <= size: <start> + <count> <= <size>"
    [[noreturn]] static void rangeAboveSize(int32_t start, int32_t count, int32_t size);
    // A source range outside a plain array, as the array copy reports it.
    [[noreturn]] static void sourceOutOfBounds(int32_t start, int32_t count, int32_t length);
    // "index can't be > size: <index> > <size>"
    [[noreturn]] static void aboveSize(int32_t index, int32_t size);
};

} // namespace zerel::utility
