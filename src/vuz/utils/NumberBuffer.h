#pragma once
// A native buffer of one number type, read and written in the buffer's byte order, relative (at the position,
// which moves) or absolute (at an index below the limit).

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <utility>

#include "vuz/utils/Buffer.h"

namespace vuz {

template <class T> class NumberBuffer : public Buffer {
public:
    // A view of count elements at address, over memory that a byte buffer owns.
    NumberBuffer(std::shared_ptr<Memory> memory, uint8_t *address, int32_t count, ByteOrder order)
        : Buffer(std::move(memory), address, count, std::countr_zero(sizeof(T)), order) {}

    T get() { return load(address_ + (static_cast<size_t>(advance(1)) << shift_), order_); }
    T get(int32_t index) const {
        checkIndex(index);
        return load(address_ + (static_cast<size_t>(index) << shift_), order_);
    }
    NumberBuffer &put(T value) {
        store(address_ + (static_cast<size_t>(advance(1)) << shift_), value, order_);
        return *this;
    }
    NumberBuffer &put(int32_t index, T value) {
        checkIndex(index);
        store(address_ + (static_cast<size_t>(index) << shift_), value, order_);
        return *this;
    }
    // Bulk forms: all of the span or nothing (an index error when fewer elements remain).
    NumberBuffer &get(std::span<T> destination) {
        checkIndex(position_, static_cast<int32_t>(destination.size()));
        for (T &value : destination)
            value = get();
        return *this;
    }
    NumberBuffer &put(std::span<const T> source) {
        checkIndex(position_, static_cast<int32_t>(source.size()));
        for (const T &value : source)
            put(value);
        return *this;
    }
    // Puts the source's remaining elements, moving both positions.
    NumberBuffer &put(NumberBuffer &source) {
        checkIndex(position_, source.remaining());
        while (source.hasRemaining())
            put(source.get());
        return *this;
    }

    // An element of type V at a byte address, in the given byte order; unaligned addresses are fine.
    template <class V> static V load(const uint8_t *at, ByteOrder order) {
        V value;
        if (order == nativeOrder()) {
            std::memcpy(&value, at, sizeof(V));
        } else {
            uint8_t swapped[sizeof(V)];
            for (size_t i = 0; i < sizeof(V); i++)
                swapped[i] = at[sizeof(V) - 1 - i];
            std::memcpy(&value, swapped, sizeof(V));
        }
        return value;
    }
    template <class V> static void store(uint8_t *at, V value, ByteOrder order) {
        std::memcpy(at, &value, sizeof(V));
        if (order != nativeOrder())
            for (size_t i = 0; i < sizeof(V) / 2; i++)
                std::swap(at[i], at[sizeof(V) - 1 - i]);
    }

private:
    static T load(const uint8_t *at, ByteOrder order) { return load<T>(at, order); }
    static void store(uint8_t *at, T value, ByteOrder order) { store<T>(at, value, order); }
};

using ShortBuffer = NumberBuffer<int16_t>;
using CharBuffer = NumberBuffer<char16_t>;
using IntBuffer = NumberBuffer<int32_t>;
using LongBuffer = NumberBuffer<int64_t>;
using FloatBuffer = NumberBuffer<float>;
using DoubleBuffer = NumberBuffer<double>;

extern template class NumberBuffer<int8_t>;
extern template class NumberBuffer<int16_t>;
extern template class NumberBuffer<char16_t>;
extern template class NumberBuffer<int32_t>;
extern template class NumberBuffer<int64_t>;
extern template class NumberBuffer<float>;
extern template class NumberBuffer<double>;

} // namespace vuz
