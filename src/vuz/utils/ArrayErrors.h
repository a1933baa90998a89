#pragma once
// The errors shared by the growable arrays, raised out of line so the checks stay cheap on the hot path, and
// the arrays' text forms, written once for every item type through a callback that writes one item.

#include <cstdint>
#include <string>
#include <string_view>

namespace vuz {

class StringBuilder;

class ArrayErrors {
public:
    ArrayErrors() = delete;

    // "<name> can't be >= size: <index> >= <size>"
    [[noreturn]] static void notBelowSize(const char *name, int32_t index, int32_t size);
    // "index can't be > size: <index> > <size>"
    [[noreturn]] static void aboveSize(int32_t index, int32_t size);
    // A slot outside the storage (a negative index), as the storage access itself reports it.
    [[noreturn]] static void outOfBounds(int32_t index, int32_t length);
    // A source range outside a plain array, as the array copy reports it.
    [[noreturn]] static void rangeOutOfBounds(int32_t start, int32_t count, int32_t length);
    // "start can't be > end: <start> > <end>"
    [[noreturn]] static void startAboveEnd(int32_t start, int32_t end);
    // An argument error: the message followed by the value.
    [[noreturn]] static void argument(const char *message, int32_t value);
    [[noreturn]] static void empty();
    // "start + count must be <= size: <start> + <count> <= <size>"
    [[noreturn]] static void rangeAboveSize(int32_t start, int32_t count, int32_t size);
    // A rank below 1 asked of a selection.
    [[noreturn]] static void rankBelowOne();
    // The cached iterators' errors: a walk invalidated by a nested one, a walk past the end, a removal refused.
    [[noreturn]] static void nestedUse();
    [[noreturn]] static void noElement(int32_t index);
    [[noreturn]] static void removeNotAllowed();
    // A new capacity that cannot hold the items: "Illegal capacity: " for a negative one, else
    // "newSize can't be < size: <newSize> < <size>".
    [[noreturn]] static void belowSize(int32_t newSize, int32_t size);
    // Throws unless index lies in 0..size-1, with the array's own message for index >= size.
    static void checkIndex(int32_t index, int32_t size, int32_t length) {
        // Two plain comparisons rather than one unsigned one, so that a loop bounded by the size drops both.
        if (index >= size || index < 0) [[unlikely]] {
            if (index >= size) notBelowSize("index", index, size);
            outOfBounds(index, length);
        }
    }
    // The capacity of a new storage, refused when negative.
    static int32_t checkCapacity(int32_t capacity) {
        if (capacity < 0) [[unlikely]]
            argument("Illegal capacity: ", capacity);
        return capacity;
    }
    // size + additional items, refused with "Illegal capacity: " when no storage can count that many.
    static int32_t sizeNeeded(int32_t size, int32_t additional) {
        int64_t needed = int64_t{size} + additional;
        if (needed > INT32_MAX) [[unlikely]]
            tooMany(needed);
        return static_cast<int32_t>(needed);
    }
    [[noreturn]] static void tooMany(int64_t needed);
    // Growth from the current size: (int) (size * factor) in single precision, saturating.
    static int32_t grown(int32_t size, float factor);

    // Writes the item at index of the array into the buffer.
    using AppendItem = void (*)(StringBuilder &buffer, const void *array, int32_t index);
    // "[item, item]", or "[]" when empty.
    static std::string bracketedText(int32_t size, const void *array, AppendItem appendItem);
    // The items with the separator between them, or "" when empty.
    static std::string joinedText(int32_t size, std::string_view separator, const void *array, AppendItem appendItem);
};

} // namespace vuz
