/*
 * Raises the errors for bad indexes, ranges, capacities and iterator use, and assembles the text
 * forms of arrays. The throwing functions trust their caller to have found the failure; they only
 * build the message and pick the exception type, and none returns. Both text functions settle the
 * zero size themselves, then hand the walk to appendItems, which sees the array as an untyped
 * pointer and leaves reading each item to the callback.
 */
#include "vuz/utils/ArrayErrors.h"

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/StringBuilder.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

void ArrayErrors::notBelowSize(const char *name, int32_t index, int32_t size) {
    throw IndexException(std::string(name) + " can't be >= size: " + toText(index) + " >= " + toText(size));
}

void ArrayErrors::aboveSize(int32_t index, int32_t size) {
    throw IndexException("index can't be > size: " + toText(index) + " > " + toText(size));
}

void ArrayErrors::outOfBounds(int32_t index, int32_t length) {
    throw IndexException("Index " + toText(index) + " out of bounds for length " + toText(length));
}

void ArrayErrors::rangeOutOfBounds(int32_t start, int32_t count, int32_t length) {
    // The end is printed as an unevaluated sum, as in "Range [2, 2 + 5)", so a sum too large for
    // int32_t still reads correctly.
    throw IndexException("Range [" + toText(start) + ", " + toText(start) + " + " + toText(count) +
                         ") out of bounds for length " + toText(length));
}

void ArrayErrors::startAboveEnd(int32_t start, int32_t end) {
    throw IndexException("start can't be > end: " + toText(start) + " > " + toText(end));
}

void ArrayErrors::argument(const char *message, int32_t value) {
    throw ArgumentException(std::string(message) + toText(value));
}

void ArrayErrors::belowSize(int32_t newSize, int32_t size) {
    // argument never returns, so the second message is reached only for a newSize of 0 or more: -1
    // gives "Illegal capacity: -1", while 2 for 3 items gives "2 < 3".
    if (newSize < 0) argument("Illegal capacity: ", newSize);
    throw ArgumentException("newSize can't be < size: " + toText(newSize) + " < " + toText(size));
}

void ArrayErrors::tooMany(int64_t needed) {
    throw ArgumentException("Illegal capacity: " + toText(needed));
}

void ArrayErrors::empty() {
    throw StateException("Array is empty.");
}

void ArrayErrors::rangeAboveSize(int32_t start, int32_t count, int32_t size) {
    throw ArgumentException("start + count must be <= size: " + toText(start) + " + " + toText(count) +
                            " <= " + toText(size));
}

void ArrayErrors::rankBelowOne() {
    throw VuzRuntimeException("nth_lowest must be greater than 0, 1 = first, 2 = second...");
}

void ArrayErrors::nestedUse() {
    throw VuzRuntimeException("#iterator() cannot be used nested.");
}

void ArrayErrors::noElement(int32_t index) {
    throw NoElementException(toText(index));
}

void ArrayErrors::removeNotAllowed() {
    throw VuzRuntimeException("Remove not allowed.");
}

static void appendItems(StringBuilder &buffer, int32_t size, std::string_view separator, const void *array,
                        ArrayErrors::AppendItem appendItem) {
    // The first item is written without a test, so size must be at least 1; both callers return
    // early for 0. Writing it outside the loop keeps the separator strictly between items.
    appendItem(buffer, array, 0);
    for (int32_t i = 1; i < size; i++) {
        buffer.append(separator);
        appendItem(buffer, array, i);
    }
}

std::string ArrayErrors::bracketedText(int32_t size, const void *array, AppendItem appendItem) {
    if (size == 0) return "[]";
    StringBuilder buffer(32);
    buffer.append('[');
    appendItems(buffer, size, ", ", array, appendItem);
    buffer.append(']');
    return buffer.toString();
}

std::string ArrayErrors::joinedText(int32_t size, std::string_view separator, const void *array,
                                    AppendItem appendItem) {
    if (size == 0) return "";
    StringBuilder buffer(32);
    appendItems(buffer, size, separator, array, appendItem);
    return buffer.toString();
}

int32_t ArrayErrors::grown(int32_t size, float factor) {
    // With factor 1.75 a size of 5 gives 8.75, cut to 8. A size of 1 stays 1, so callers that must
    // gain room need a floor of their own.
    return toInt(static_cast<float>(size) * factor);
}

} // namespace vuz
