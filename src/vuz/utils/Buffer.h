#pragma once
// A block of native memory seen as elements of one kind, with capacity, limit and position counted in
// elements, a byte order and the native address of element 0. Typed views share their byte buffer's memory.

#include <cstdint>
#include <memory>

#include "vuz/utils/Object.h"

namespace vuz {

enum class ByteOrder { BIG, LITTLE };

class Buffer : public Object {
public:
    // Native memory shared by a byte buffer and its views; freed when the last of them goes, or earlier by
    // release() (an unsafe buffer's explicit dispose).
    class Memory {
    public:
        // Zero-filled or left as the allocator gives it.
        Memory(int64_t size, bool zeroed);
        // Memory that something else made (a file mapping); release() hands it to free once.
        Memory(uint8_t *bytes, int64_t size, void (*free)(uint8_t *bytes, int64_t size));
        ~Memory() { release(); }
        Memory(const Memory &) = delete;
        Memory &operator=(const Memory &) = delete;
        void release();
        uint8_t *bytes() const { return bytes_; }

    private:
        uint8_t *bytes_;
        int64_t size_ = 0;
        void (*free_)(uint8_t *, int64_t) = nullptr;
    };

    static ByteOrder nativeOrder();

    int32_t capacity() const { return capacity_; }
    int32_t position() const { return position_; }
    int32_t limit() const { return limit_; }
    int32_t remaining() const { return limit_ - position_; }
    bool hasRemaining() const { return position_ < limit_; }
    // An argument error for a position beyond the limit or below 0.
    Buffer &position(int32_t newPosition);
    // An argument error for a limit beyond the capacity or below 0; a position beyond the new limit moves to it.
    Buffer &limit(int32_t newLimit);
    // Position 0, limit = capacity.
    Buffer &clear();
    // Limit = position, position 0.
    Buffer &flip();
    // Position 0.
    Buffer &rewind();
    ByteOrder order() const { return order_; }
    // log2 of the element size: 0 bytes, 1 shorts and chars, 2 ints and floats, 3 longs and doubles.
    int elementShift() const { return shift_; }
    // The native address of element 0 (the position is not applied).
    uint8_t *address() const { return address_; }
    // The argument error that limit(newLimit) raises for a limit outside 0 .. capacity.
    void checkLimit(int64_t newLimit) const;

protected:
    friend class BufferUtils;

    Buffer(std::shared_ptr<Memory> memory, uint8_t *address, int32_t capacity, int shift, ByteOrder order);
    // The index of the next count elements, moving the position past them; relative access past the limit
    // raises an index error.
    int32_t advance(int32_t count);
    // An index error unless index .. index + count - 1 lie below the limit.
    void checkIndex(int32_t index, int32_t count = 1) const;

    const std::shared_ptr<Memory> memory_;
    uint8_t *const address_;
    int32_t capacity_;
    int32_t limit_;
    int32_t position_ = 0;
    const int shift_;
    ByteOrder order_;
};

} // namespace vuz
