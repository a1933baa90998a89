/*
 * Implements growable number arrays over one vector whose length is the capacity, while size tells
 * how many slots are in use. Methods that add values first make room through grow or growTo, which
 * both end in resize, then write the slots and raise size. Indexes and ranges are checked before
 * the storage is touched. The ordered flag decides whether a single insert or a removal shifts the
 * values behind it or moves values from one end of the gap to the other. The templates are built
 * at the end for five element types, next to one extra method each for FloatArray and ShortArray.
 */
#include "vuz/utils/NumberArray.h"

#include <algorithm>
#include <cmath>

#include "vuz/utils/ArrayErrors.h"
#include "vuz/utils/ByteArray.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/FloatArray.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/LongArray.h"
#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/SharedRandom.h"
#include "vuz/utils/ShortArray.h"
#include "vuz/utils/StringBuilder.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

// Element-wise arithmetic: wrapping for int and long, narrowed to the low bits for short and byte, single
// precision for float.
template <class E> E plus(E a, E b) {
    // Float is tested first because it is also 4 bytes wide and would otherwise take the integer
    // branch. The short types add as int and keep the low bits: bytes 127 and 1 give 128, stored
    // as -128.
    if constexpr (std::is_same_v<E, float>)
        return a + b;
    else if constexpr (sizeof(E) >= 4)
        return wrapAdd(a, b);
    else
        return static_cast<E>(static_cast<int32_t>(a) + static_cast<int32_t>(b));
}

template <class E> E times(E a, E b) {
    // The same three cases as in plus. For bytes, 100 times 3 is 300, of which the low 8 bits
    // leave 44.
    if constexpr (std::is_same_v<E, float>)
        return a * b;
    else if constexpr (sizeof(E) >= 4)
        return wrapMul(a, b);
    else
        return static_cast<E>(static_cast<int32_t>(a) * static_cast<int32_t>(b));
}

template <class E> int32_t elementHash(E value) {
    // A long folds its upper half into its lower one, so both take part in the hash: 4294967296 (2
    // to the 32nd) gives 1 rather than 0.
    if constexpr (std::is_same_v<E, float>)
        return NumberUtils::floatToRawIntBits(value);
    else if constexpr (std::is_same_v<E, int64_t>)
        return static_cast<int32_t>(value ^ ushr(value, 32));
    else
        return static_cast<int32_t>(value);
}

// Each value through the buffer's append for its type; short and byte read as int.
template <class E> void appendValue(StringBuilder &buffer, E value) {
    if constexpr (std::is_same_v<E, float> || std::is_same_v<E, int64_t>)
        buffer.append(value);
    else
        buffer.append(static_cast<int32_t>(value));
}

template <class E>
void appendValues(StringBuilder &buffer, const std::vector<E> &items, int32_t size, std::string_view separator) {
    // The first value is read without a test, so callers must deal with size 0 beforehand, as both
    // toString forms do.
    appendValue(buffer, items[0]);
    for (int32_t i = 1; i < size; i++) {
        buffer.append(separator);
        appendValue(buffer, items[i]);
    }
}

void checkSourceRange(int32_t length, int32_t start, int32_t count) {
    // Comparing with length - count avoids the sum start + count, which could overflow. With
    // length 5, start 3 and count 3, 3 is above 2 and the range is refused; start 5 with count 0
    // is accepted.
    if (start < 0 || count < 0 || start > length - count) ArrayErrors::rangeOutOfBounds(start, count, length);
}

} // namespace

// The vector is created at full length rather than merely reserved, because its length is what
// capacity() reports. The slots start at 0 and size stays 0.
template <class E, class Self>
NumberArray<E, Self>::NumberArray(bool ordered, int32_t capacity)
    : items(static_cast<size_t>(ArrayErrors::checkCapacity(capacity))), ordered(ordered) {}

// Only the first size values are taken, so the copy's capacity equals its size and the next add
// has to grow it.
template <class E, class Self>
NumberArray<E, Self>::NumberArray(const NumberArray &other)
    : NumberArray(other.ordered, std::span<const E>(other.items), 0, other.size) {}

template <class E, class Self>
NumberArray<E, Self>::NumberArray(std::span<const E> array)
    : NumberArray(true, array, 0, static_cast<int32_t>(array.size())) {}

// The capacity constructor runs first with count, so the storage exists before the range check and
// the copy. size is set last.
template <class E, class Self>
NumberArray<E, Self>::NumberArray(bool ordered, std::span<const E> array, int32_t start, int32_t count)
    : NumberArray(ordered, count) {
    checkSourceRange(static_cast<int32_t>(array.size()), start, count);
    std::copy_n(array.begin() + start, count, items.begin());
    size = count;
}

template <class E, class Self> bool NumberArray<E, Self>::equals(const Object *object) const {
    if (object == this) return true;
    // An unordered array equals only itself, whatever its values. Ordered arrays must also share
    // the element type, which the cast to Self tests.
    if (!ordered) return false;
    auto *array = dynamic_cast<const Self *>(object);
    if (array == nullptr || !array->ordered) return false;
    if (size != array->size) return false;
    for (int32_t i = 0; i < size; i++)
        if (!(items[i] == array->items[i])) return false;
    return true;
}

template <class E, class Self> int32_t NumberArray<E, Self>::hashCode() const {
    // The identity hash agrees with equals, where an unordered array matches itself alone. Ordered
    // arrays start at 1 and multiply by 31 before each value: [1, 2] gives 32, then 994.
    if (!ordered) return Object::identityHashCode(this);
    int32_t h = 1;
    for (int32_t i = 0; i < size; i++)
        h = wrapAdd(wrapMul(h, 31), elementHash(items[i]));
    return h;
}

template <class E, class Self> std::string NumberArray<E, Self>::toString() const {
    if (size == 0) return "[]";
    StringBuilder buffer(32);
    buffer.append('[');
    appendValues(buffer, items, size, ", ");
    buffer.append(']');
    return buffer.toString();
}

template <class E, class Self> std::string NumberArray<E, Self>::toString(const std::string &separator) const {
    if (size == 0) return "";
    StringBuilder buffer(32);
    appendValues(buffer, items, size, separator);
    return buffer.toString();
}

template <class E, class Self> void NumberArray<E, Self>::grow(float factor) {
    // The floor of 8 lets an empty array of capacity 0 grow at all, since any factor times 0 is 0,
    // and it leaves room for the four-value add.
    resize(std::max(8, ArrayErrors::grown(size, factor)));
}

template <class E, class Self> void NumberArray<E, Self>::growTo(int32_t sizeNeeded) {
    // Nothing happens when the need already fits. Otherwise the largest of 8, the need and the
    // 1.75 growth wins, so a run of small additions does not reallocate every time.
    if (sizeNeeded > capacity()) resize(std::max(std::max(8, sizeNeeded), ArrayErrors::grown(size, 1.75f)));
}

template <class E, class Self> void NumberArray<E, Self>::add(E value) {
    if (size == capacity()) grow(1.75f);
    items[size++] = value;
}

template <class E, class Self> void NumberArray<E, Self>::add(E value1, E value2) {
    // True when fewer than two slots are free: with size 15 and capacity 16, 16 >= 16 holds and
    // the array grows, as only one slot is left. The longer forms test for three and four slots in
    // the same way.
    if (size + 1 >= capacity()) grow(1.75f);
    items[size] = value1;
    items[size + 1] = value2;
    size += 2;
}

template <class E, class Self> void NumberArray<E, Self>::add(E value1, E value2, E value3) {
    if (size + 2 >= capacity()) grow(1.75f);
    items[size] = value1;
    items[size + 1] = value2;
    items[size + 2] = value3;
    size += 3;
}

template <class E, class Self> void NumberArray<E, Self>::add(E value1, E value2, E value3, E value4) {
    // The larger factor matters at size 5: four more values need 9 slots, and 5 times 1.75 is only
    // 8.75, while 5 times 1.8 is 9.
    if (size + 3 >= capacity()) grow(1.8f);
    items[size] = value1;
    items[size + 1] = value2;
    items[size + 2] = value3;
    items[size + 3] = value4;
    size += 4;
}

template <class E, class Self> void NumberArray<E, Self>::addAll(const Self &array) {
    addAll(std::span<const E>(array.items), 0, array.size);
}

template <class E, class Self> void NumberArray<E, Self>::addAll(const Self &array, int32_t offset, int32_t length) {
    // The sum is taken in 64 bits so that it cannot wrap. The limit is the other array's size, not
    // its capacity, which keeps leftover slots out; the span form below can only check against the
    // storage length.
    if (int64_t{offset} + length > array.size)
        throw ArgumentException("offset + length must be <= size: " + toText(offset) + " + " + toText(length) +
                                " <= " + toText(array.size));
    addAll(std::span<const E>(array.items), offset, length);
}

template <class E, class Self> void NumberArray<E, Self>::addAll(std::span<const E> array) {
    addAll(array, 0, static_cast<int32_t>(array.size()));
}

template <class E, class Self>
void NumberArray<E, Self>::addAll(std::span<const E> array, int32_t offset, int32_t length) {
    checkSourceRange(static_cast<int32_t>(array.size()), offset, length);
    int32_t sizeNeeded = ArrayErrors::sizeNeeded(size, length);
    if (sizeNeeded > capacity()) {
        // The source may be this array's own storage, which growing replaces.
        std::vector<E> source(array.begin() + offset, array.begin() + offset + length);
        growTo(sizeNeeded);
        std::copy(source.begin(), source.end(), items.begin() + size);
    } else {
        // When an array is added to itself, the source ends at or before size, where the writing
        // begins, so the two ranges do not overlap.
        std::copy_n(array.begin() + offset, length, items.begin() + size);
    }
    size = sizeNeeded;
}

template <class E, class Self> E NumberArray<E, Self>::get(int32_t index) const {
    ArrayErrors::checkIndex(index, size, capacity());
    return items[index];
}

template <class E, class Self> void NumberArray<E, Self>::set(int32_t index, E value) {
    ArrayErrors::checkIndex(index, size, capacity());
    items[index] = value;
}

template <class E, class Self> void NumberArray<E, Self>::incr(int32_t index, E value) {
    ArrayErrors::checkIndex(index, size, capacity());
    items[index] = plus(items[index], value);
}

template <class E, class Self> void NumberArray<E, Self>::incr(E value) {
    for (int32_t i = 0; i < size; i++)
        items[i] = plus(items[i], value);
}

template <class E, class Self> void NumberArray<E, Self>::mul(int32_t index, E value) {
    ArrayErrors::checkIndex(index, size, capacity());
    items[index] = times(items[index], value);
}

template <class E, class Self> void NumberArray<E, Self>::mul(E value) {
    for (int32_t i = 0; i < size; i++)
        items[i] = times(items[i], value);
}

template <class E, class Self> void NumberArray<E, Self>::insert(int32_t index, E value) {
    // An index equal to size is allowed and appends the value.
    if (index > size) ArrayErrors::aboveSize(index, size);
    if (index < 0) ArrayErrors::outOfBounds(index, capacity());
    if (size == capacity()) grow(1.75f);
    // The ordered shift copies from the back because source and target overlap. An unordered array
    // moves just the displaced value to the end: inserting 9 at index 1 of [1, 2, 3] gives [1, 9,
    // 3, 2], against [1, 9, 2, 3] when ordered.
    if (ordered)
        std::copy_backward(items.begin() + index, items.begin() + size, items.begin() + size + 1);
    else
        items[size] = items[index];
    size++;
    items[index] = value;
}

template <class E, class Self> void NumberArray<E, Self>::insertRange(int32_t index, int32_t count) {
    if (index > size) ArrayErrors::aboveSize(index, size);
    if (index < 0) ArrayErrors::outOfBounds(index, capacity());
    if (count < 0) ArrayErrors::argument("count must be >= 0: ", count);
    int32_t sizeNeeded = ArrayErrors::sizeNeeded(size, count);
    growTo(sizeNeeded);
    // The values shift in unordered arrays too, unlike in insert. Opening 2 slots at index 1 of
    // [1, 2, 3] gives [1, 2, 3, 2, 3], where slots 1 and 2 are for the caller to fill.
    std::copy_backward(items.begin() + index, items.begin() + size, items.begin() + size + count);
    size = sizeNeeded;
}

template <class E, class Self> void NumberArray<E, Self>::swap(int32_t first, int32_t second) {
    if (first >= size) ArrayErrors::notBelowSize("first", first, size);
    if (second >= size) ArrayErrors::notBelowSize("second", second, size);
    if (first < 0) ArrayErrors::outOfBounds(first, capacity());
    if (second < 0) ArrayErrors::outOfBounds(second, capacity());
    std::swap(items[first], items[second]);
}

template <class E, class Self> bool NumberArray<E, Self>::contains(E value) const {
    for (int32_t i = size - 1; i >= 0; i--)
        if (items[i] == value) return true;
    return false;
}

template <class E, class Self> int32_t NumberArray<E, Self>::indexOf(E value) const {
    for (int32_t i = 0; i < size; i++)
        if (items[i] == value) return i;
    return -1;
}

template <class E, class Self> int32_t NumberArray<E, Self>::lastIndexOf(E value) const {
    for (int32_t i = size - 1; i >= 0; i--)
        if (items[i] == value) return i;
    return -1;
}

// Removes the first equal value only; later duplicates stay. In an unordered array the last value
// then takes its place.
template <class E, class Self> bool NumberArray<E, Self>::removeValue(E value) {
    for (int32_t i = 0; i < size; i++) {
        if (items[i] == value) {
            removeIndex(i);
            return true;
        }
    }
    return false;
}

template <class E, class Self> typename NumberArray<E, Self>::Removed NumberArray<E, Self>::removeIndex(int32_t index) {
    ArrayErrors::checkIndex(index, size, capacity());
    E value = items[index];
    size--;
    // size is already lowered here, so the old last value sits at items[size] and the old end is
    // size + 1. Removing index 1 from [1, 2, 3, 4] gives [1, 3, 4] when ordered and [1, 4, 3] when
    // not.
    if (ordered)
        std::copy(items.begin() + index + 1, items.begin() + size + 1, items.begin() + index);
    else
        items[index] = items[size];
    return value;
}

template <class E, class Self> void NumberArray<E, Self>::removeRange(int32_t start, int32_t end) {
    int32_t n = size;
    if (end >= n) ArrayErrors::notBelowSize("end", end, n);
    if (start > end) ArrayErrors::startAboveEnd(start, end);
    if (start < 0) ArrayErrors::outOfBounds(start, capacity());
    // Both ends are included, so count is at least 1: start 2 and end 4 remove three values.
    int32_t count = end - start + 1, lastIndex = n - count;
    if (ordered) {
        std::copy(items.begin() + start + count, items.begin() + n, items.begin() + start);
    } else {
        // The gap is filled from the tail with no more values than needed. With size 10, start 2
        // and end 4, i is 7 and slots 7 to 9 move to 2 to 4. With end 8 only one value lies behind
        // the range, so i is 9, not lastIndex 3, which would copy removed values back.
        int32_t i = std::max(lastIndex, end + 1);
        std::copy(items.begin() + i, items.begin() + n, items.begin() + start);
    }
    size = lastIndex;
}

template <class E, class Self> bool NumberArray<E, Self>::removeAll(const Self &array) {
    if (static_cast<const NumberArray *>(&array) == this) {
        // Read from a copy: removing from the array being read would run its reads past the end.
        Self copy(array);
        return removeAll(copy);
    }
    int32_t startSize = size;
    for (int32_t i = 0, n = array.size; i < n; i++) {
        E item = array.get(i);
        // The scan stops at the first match, so [1, 1, 2] without [1] leaves [1, 2]. The time
        // taken grows with the product of both sizes.
        for (int32_t ii = 0; ii < size; ii++) {
            if (item == items[ii]) {
                removeIndex(ii);
                break;
            }
        }
    }
    return size != startSize;
}

// Checked before anything changes, so an empty array keeps size 0.
template <class E, class Self> E NumberArray<E, Self>::pop() {
    // -1 is size - 1 for an empty array, the slot that would have been read.
    if (size == 0) ArrayErrors::outOfBounds(-1, capacity());
    return items[--size];
}

template <class E, class Self> E NumberArray<E, Self>::peek() const {
    if (size == 0) ArrayErrors::outOfBounds(-1, capacity());
    return items[size - 1];
}

template <class E, class Self> E NumberArray<E, Self>::first() const {
    if (size == 0) ArrayErrors::empty();
    return items[0];
}

template <class E, class Self> std::vector<E> &NumberArray<E, Self>::shrink() {
    // Goes to exactly size, without the floor of 8 used when growing. The returned reference is
    // the live storage, not a copy.
    if (capacity() != size) resize(size);
    return items;
}

template <class E, class Self> std::vector<E> &NumberArray<E, Self>::ensureCapacity(int32_t additionalCapacity) {
    if (additionalCapacity < 0) ArrayErrors::argument("additionalCapacity must be >= 0: ", additionalCapacity);
    // The extra room counts from size, not from capacity: with size 10 and capacity 16, asking for
    // 6 changes nothing, while 7 grows the storage.
    growTo(ArrayErrors::sizeNeeded(size, additionalCapacity));
    return items;
}

// Slots that become part of the array keep their leftovers.
template <class E, class Self> std::vector<E> &NumberArray<E, Self>::setSize(int32_t newSize) {
    if (newSize < 0) ArrayErrors::argument("newSize must be >= 0: ", newSize);
    // This must come before size changes, since resize copies size values out of the old storage.
    // When it does grow, the slots past the old size become 0 instead of keeping leftovers.
    if (newSize > capacity()) resize(std::max(8, newSize));
    size = newSize;
    return items;
}

// A capacity below size would lose values the size still counts, so it is refused.
template <class E, class Self> std::vector<E> &NumberArray<E, Self>::resize(int32_t newSize) {
    if (newSize < size) ArrayErrors::belowSize(newSize, size);
    // The new storage is built aside and gets exactly newSize slots, with 0 in those past size.
    // Replacing items invalidates spans, iterators and element pointers into the old storage, so
    // callers must not keep them across a growing call.
    std::vector<E> fresh;
    fresh.reserve(static_cast<size_t>(newSize));
    fresh.insert(fresh.end(), items.begin(), items.begin() + size);
    fresh.resize(static_cast<size_t>(newSize));
    items = std::move(fresh);
    return items;
}

template <class E, class Self> void NumberArray<E, Self>::sort() {
    // Floats need their own comparison, because plain < is not a valid ordering for std::sort once
    // a NaN is present. With the NaNs gathered at the end, the loop after the sort can stop at the
    // first number it meets.
    if constexpr (std::is_same_v<E, float>) {
        // Numeric order, every -0.0 before every 0.0, NaNs last and written back as the canonical NaN.
        std::sort(items.begin(), items.begin() + size, [](float a, float b) { return compareFloat(a, b) < 0; });
        for (int32_t i = size - 1; i >= 0 && std::isnan(items[i]); i--)
            items[i] = NumberUtils::intBitsToFloat(0x7FC00000);
    } else {
        std::sort(items.begin(), items.begin() + size);
    }
}

template <class E, class Self> void NumberArray<E, Self>::reverse() {
    // Half the size is enough, as each swap settles two slots; with 5 values, 0 and 4 then 1 and 3
    // change places and the middle one stays.
    for (int32_t i = 0, lastIndex = size - 1, n = size / 2; i < n; i++)
        std::swap(items[i], items[lastIndex - i]);
}

template <class E, class Self> void NumberArray<E, Self>::shuffle() {
    // The loop goes down to slot 0 so that a draw is made there as well. Stopping at 1 would use
    // one draw fewer and change what later users of the shared generator get.
    for (int32_t i = size - 1; i >= 0; i--) {
        int32_t ii = SharedRandom::upTo(i);
        std::swap(items[i], items[ii]);
    }
}

template <class E, class Self> void NumberArray<E, Self>::truncate(int32_t newSize) {
    if (newSize < 0) ArrayErrors::argument("newSize must be >= 0: ", newSize);
    // Only ever lowers size; a larger newSize changes nothing, and the storage keeps its capacity.
    if (size > newSize) size = newSize;
}

template <class E, class Self> E NumberArray<E, Self>::random() const {
    if (size == 0) return 0;
    return items[SharedRandom::between(0, size - 1)];
}

template <class E, class Self> std::vector<E> NumberArray<E, Self>::toArray() const {
    return std::vector<E>(items.begin(), items.begin() + size);
}

// The method bodies live in this file, so an element type must be listed here for other files to
// link against it. The array headers are included because the bodies need each Self as a complete
// type.
template class NumberArray<int32_t, IntArray>;
template class NumberArray<float, FloatArray>;
template class NumberArray<int64_t, LongArray>;
template class NumberArray<int16_t, ShortArray>;
template class NumberArray<int8_t, ByteArray>;

bool FloatArray::equals(const Object *object, float epsilon) const {
    if (object == this) return true;
    auto *array = dynamic_cast<const FloatArray *>(object);
    if (array == nullptr) return false;
    if (size != array->size) return false;
    if (!ordered || !array->ordered) return false;
    // A difference of exactly epsilon still counts as equal: 1.0 and 1.5 match with an epsilon of
    // 0.5.
    for (int32_t i = 0; i < size; i++)
        if (std::fabs(items[i] - array->items[i]) > epsilon) return false;
    return true;
}

void ShortArray::add(int32_t value) {
    // The cast keeps the low 16 bits, so 40000 is stored as -25536. Naming the base class selects
    // its add instead of calling this one again.
    NumberArray::add(static_cast<int16_t>(value));
}

} // namespace vuz
