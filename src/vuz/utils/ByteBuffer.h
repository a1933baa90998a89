#pragma once
// The native byte buffer: owns (with its views) a block of native memory, reads and writes wider numbers in
// its byte order, and gives typed views of its remaining bytes.

#include <cstdint>
#include <memory>

#include "vuz/utils/NumberBuffer.h"

namespace vuz {

class ByteBuffer : public NumberBuffer<int8_t> {
public:
    ByteBuffer(std::shared_ptr<Memory> memory, int32_t capacity, ByteOrder order);

    // capacity zero bytes of fresh native memory, big-endian like every new byte buffer.
    static Ref<ByteBuffer> allocateDirect(int32_t capacity);

    using Buffer::order;
    // Sets the byte order of later multi-byte accesses and of views made afterwards.
    ByteBuffer &order(ByteOrder newOrder) {
        order_ = newOrder;
        return *this;
    }

    // Views from the position to the limit, in this buffer's byte order (position 0, limit = capacity).
    Ref<ShortBuffer> asShortBuffer() const { return view<int16_t>(); }
    Ref<CharBuffer> asCharBuffer() const { return view<char16_t>(); }
    Ref<IntBuffer> asIntBuffer() const { return view<int32_t>(); }
    Ref<LongBuffer> asLongBuffer() const { return view<int64_t>(); }
    Ref<FloatBuffer> asFloatBuffer() const { return view<float>(); }
    Ref<DoubleBuffer> asDoubleBuffer() const { return view<double>(); }

    // Multi-byte numbers at the position (which moves) or at a byte index below the limit.
    int16_t getShort() { return read<int16_t>(advance(2)); }
    int16_t getShort(int32_t index) const { return read<int16_t>(at(index, 2)); }
    char16_t getChar() { return read<char16_t>(advance(2)); }
    char16_t getChar(int32_t index) const { return read<char16_t>(at(index, 2)); }
    int32_t getInt() { return read<int32_t>(advance(4)); }
    int32_t getInt(int32_t index) const { return read<int32_t>(at(index, 4)); }
    int64_t getLong() { return read<int64_t>(advance(8)); }
    int64_t getLong(int32_t index) const { return read<int64_t>(at(index, 8)); }
    float getFloat() { return read<float>(advance(4)); }
    float getFloat(int32_t index) const { return read<float>(at(index, 4)); }
    double getDouble() { return read<double>(advance(8)); }
    double getDouble(int32_t index) const { return read<double>(at(index, 8)); }
    ByteBuffer &putShort(int16_t value) { return write(advance(2), value); }
    ByteBuffer &putShort(int32_t index, int16_t value) { return write(at(index, 2), value); }
    ByteBuffer &putChar(char16_t value) { return write(advance(2), value); }
    ByteBuffer &putChar(int32_t index, char16_t value) { return write(at(index, 2), value); }
    ByteBuffer &putInt(int32_t value) { return write(advance(4), value); }
    ByteBuffer &putInt(int32_t index, int32_t value) { return write(at(index, 4), value); }
    ByteBuffer &putLong(int64_t value) { return write(advance(8), value); }
    ByteBuffer &putLong(int32_t index, int64_t value) { return write(at(index, 8), value); }
    ByteBuffer &putFloat(float value) { return write(advance(4), value); }
    ByteBuffer &putFloat(int32_t index, float value) { return write(at(index, 4), value); }
    ByteBuffer &putDouble(double value) { return write(advance(8), value); }
    ByteBuffer &putDouble(int32_t index, double value) { return write(at(index, 8), value); }

private:
    template <class V> Ref<NumberBuffer<V>> view() const {
        return make<NumberBuffer<V>>(memory_, address_ + position_, remaining() / static_cast<int32_t>(sizeof(V)),
                                     order_);
    }
    int32_t at(int32_t index, int32_t size) const {
        checkIndex(index, size);
        return index;
    }
    template <class V> V read(int32_t index) const { return load<V>(address_ + index, order_); }
    template <class V> ByteBuffer &write(int32_t index, V value) {
        store<V>(address_ + index, value, order_);
        return *this;
    }
};

} // namespace vuz
