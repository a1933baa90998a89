/*
 * Raises the sort's exceptions with their message texts, outside the template so that one copy
 * serves every item type.
 */
#include "vuz/utils/TimSortCore.h"

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

void TimSortErrors::fromAboveTo(int32_t fromIndex, int32_t toIndex) {
    throw ArgumentException("fromIndex(" + toText(fromIndex) + ") > toIndex(" + toText(toIndex) + ")");
}

void TimSortErrors::badIndex(int32_t index) {
    throw IndexException("index=" + toText(index));
}

// Reached from pushRun when the run stack has no free slot; stackSize is the index it wanted.
void TimSortErrors::runStackFull(int32_t stackSize, int32_t length) {
    throw IndexException("Index " + toText(stackSize) + " out of bounds for length " + toText(length));
}

void TimSortErrors::contractViolated() {
    throw ArgumentException("Comparison method violates its general contract!");
}

} // namespace vuz
