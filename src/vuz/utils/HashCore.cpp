/*
 * Does the size arithmetic and argument checks for hash tables, without keeping any state.
 * tableSize turns an item count into a slot count, and thresholdOf turns a slot count into an item
 * limit. tableSize divides by the load factor unchecked, so checkLoadFactor has to pass first.
 */
#include "vuz/utils/HashCore.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

// At load factor 0.8, 51 items need 63.75 slots, rounded up to 64, whose threshold is again 51; 52
// items need 65 and get 128.
int32_t HashCore::tableSize(int32_t capacity, float loadFactor) {
    if (capacity < 0) throw ArgumentException("capacity must be >= 0: " + toText(capacity));
    float q = static_cast<float>(capacity) / loadFactor;
    int32_t n = std::max(2, toInt(std::ceil(static_cast<double>(q))));
    // Checked before rounding up, because the next power of two, 2^31, does not fit an int32_t.
    if (n > (1 << 30)) throw ArgumentException("The required capacity is too large: " + toText(capacity));
    return static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(n)));
}

void HashCore::checkLoadFactor(float loadFactor) {
    // Written so that NaN is refused too: it would make every insertion double the table.
    if (!(loadFactor > 0 && loadFactor < 1))
        throw ArgumentException("loadFactor must be > 0 and < 1: " + toText(loadFactor));
}

void HashCore::checkMaximumCapacity(int32_t maximumCapacity) {
    if (maximumCapacity < 0) throw ArgumentException("maximumCapacity must be >= 0: " + toText(maximumCapacity));
}

int32_t HashCore::thresholdOf(int32_t tableLength, float loadFactor) {
    return toInt(static_cast<float>(tableLength) * loadFactor);
}

void HashCore::checkRange(int32_t offset, int32_t length, int32_t size) {
    // Summed in 64 bits so that a large offset plus length cannot wrap to a negative number and
    // pass.
    if (int64_t{offset} + length > size)
        throw ArgumentException("offset + length must be <= size: " + toText(offset) + " + " + toText(length) +
                                " <= " + toText(size));
}

void HashCore::checkTableSize(int32_t newSize, int32_t size) {
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 48 & 47 is 32.
    if (newSize < 2 || newSize > (1 << 30) || (newSize & (newSize - 1)) != 0 || newSize <= size)
        throw ArgumentException("Illegal table size: " + toText(newSize));
}

void HashCore::nullKey() {
    throw ArgumentException("key cannot be null.");
}
void HashCore::nestedUse() {
    throw VuzRuntimeException("#iterator() cannot be used nested.");
}
void HashCore::removeWithoutNext() {
    throw StateException("next must be called before remove.");
}
void HashCore::noElement() {
    throw NoElementException();
}

} // namespace vuz
