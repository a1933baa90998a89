#pragma once
// The shape shared by the growable arrays of unboxed numbers (IntArray, FloatArray, LongArray, ShortArray,
// ByteArray): public storage and size, ordered or unordered removal, element-wise arithmetic, and equality
// and hashing by value. Built once here for the five element types (see NumberArray.cpp).

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {

template <class E, class Self> class NumberArray : public Object {
public:
    // What removeIndex returns: a removed byte comes back widened to int.
    using Removed = std::conditional_t<std::is_same_v<E, int8_t>, int32_t, E>;

    // The storage; its length is the capacity. Slots from size on hold leftovers.
    std::vector<E> items;
    int32_t size = 0;
    bool ordered = true;

    NumberArray() : NumberArray(true, 16) {}
    explicit NumberArray(int32_t capacity) : NumberArray(true, capacity) {}
    NumberArray(bool ordered, int32_t capacity);
    explicit NumberArray(std::span<const E> array);
    NumberArray(bool ordered, std::span<const E> array, int32_t start, int32_t count);

    static Ref<Self> with(std::initializer_list<E> array) {
        return make<Self>(std::span<const E>(array.begin(), array.size()));
    }

    bool equals(const Object *object) const override;
    int32_t hashCode() const override;
    std::string toString() const override;

    void add(E value);
    void add(E value1, E value2);
    void add(E value1, E value2, E value3);
    void add(E value1, E value2, E value3, E value4);
    void addAll(const Self &array);
    void addAll(const Self &array, int32_t offset, int32_t length);
    void addAll(std::span<const E> array);
    void addAll(std::span<const E> array, int32_t offset, int32_t length);
    E get(int32_t index) const;
    void set(int32_t index, E value);
    void incr(int32_t index, E value);
    void incr(E value);
    void mul(int32_t index, E value);
    void mul(E value);
    void insert(int32_t index, E value);
    // The opened slots keep what they held before.
    void insertRange(int32_t index, int32_t count);
    void swap(int32_t first, int32_t second);
    bool contains(E value) const;
    int32_t indexOf(E value) const;
    int32_t lastIndexOf(E value) const;
    bool removeValue(E value);
    Removed removeIndex(int32_t index);
    // Removes the values from start to end, both included.
    void removeRange(int32_t start, int32_t end);
    // Removes one equal value per value of the other array; true when the size changed.
    bool removeAll(const Self &array);
    E pop();
    E peek() const;
    E first() const;
    bool notEmpty() const { return size > 0; }
    bool isEmpty() const { return size == 0; }
    // The storage stays and is not cleared.
    void clear() { size = 0; }
    std::vector<E> &shrink();
    std::vector<E> &ensureCapacity(int32_t additionalCapacity);
    std::vector<E> &setSize(int32_t newSize);
    std::vector<E> &resize(int32_t newSize);
    void sort();
    void reverse();
    // Draws exactly size values from the shared generator, the first for the last slot.
    void shuffle();
    void truncate(int32_t newSize);
    // A value at a slot drawn from the shared generator, or 0 (no draw) when empty.
    E random() const;
    std::vector<E> toArray() const;
    std::string toString(const std::string &separator) const;

protected:
    explicit NumberArray(const NumberArray &other);

private:
    int32_t capacity() const { return static_cast<int32_t>(items.size()); }
    void grow(float factor);
    void growTo(int32_t sizeNeeded);
};

} // namespace vuz
