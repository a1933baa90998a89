/*
 * Bounds access to a block of native memory that buffers share through a counted Memory. The
 * setters keep 0 <= position <= limit <= capacity, and advance and checkIndex test accesses
 * against the limit, not the capacity. A caller fills the buffer, flips it, then reads up to where
 * the filling stopped.
 */
#include "vuz/utils/Buffer.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

Buffer::Memory::Memory(int64_t size, bool zeroed) {
    // malloc(0) may give null; one byte keeps the address valid for empty buffers.
    size_t bytes = static_cast<size_t>(size > 0 ? size : 1);
    // free_ stays null for this memory, which later sends release() to std::free.
    bytes_ = static_cast<uint8_t *>(zeroed ? std::calloc(bytes, 1) : std::malloc(bytes));
    if (!bytes_) throw std::bad_alloc();
}

Buffer::Memory::Memory(uint8_t *bytes, int64_t size, void (*free)(uint8_t *, int64_t))
    : bytes_(bytes), size_(size), free_(free) {}

void Buffer::Memory::release() {
    if (!bytes_) return;
    if (free_)
        free_(bytes_, size_);
    else
        std::free(bytes_);
    // Nulling the pointer makes a second call, such as the destructor's after an explicit release,
    // do nothing.
    bytes_ = nullptr;
}

ByteOrder Buffer::nativeOrder() {
    return std::endian::native == std::endian::big ? ByteOrder::BIG : ByteOrder::LITTLE;
}

Buffer::Buffer(std::shared_ptr<Memory> memory, uint8_t *address, int32_t capacity, int shift, ByteOrder order)
    : memory_(std::move(memory)), address_(address), capacity_(capacity), limit_(capacity), shift_(shift),
      order_(order) {}

Buffer &Buffer::position(int32_t newPosition) {
    if (newPosition < 0 || newPosition > limit_)
        throw ArgumentException("newPosition out of range: (" + toText(newPosition) + " > " + toText(limit_) + ")");
    position_ = newPosition;
    return *this;
}

void Buffer::checkLimit(int64_t newLimit) const {
    if (newLimit < 0 || newLimit > capacity_)
        throw ArgumentException("newLimit > capacity: (" + toText(newLimit) + " > " + toText(capacity_) + ")");
}

Buffer &Buffer::limit(int32_t newLimit) {
    checkLimit(newLimit);
    limit_ = newLimit;
    // Keeps position <= limit: position 10 under a new limit of 6 becomes 6.
    if (position_ > limit_) position_ = limit_;
    return *this;
}

Buffer &Buffer::clear() {
    position_ = 0;
    limit_ = capacity_;
    return *this;
}

Buffer &Buffer::flip() {
    // The limit has to take the old position before that is reset; the other order would leave an
    // empty buffer.
    limit_ = position_;
    position_ = 0;
    return *this;
}

Buffer &Buffer::rewind() {
    position_ = 0;
    return *this;
}

int32_t Buffer::advance(int32_t count) {
    // Compares with the room left, since position_ + count could overflow 32 bits.
    if (count < 0 || count > limit_ - position_)
        throw IndexException("Buffer access past the limit: " + toText(position_) + " + " + toText(count) + " > " +
                             toText(limit_));
    int32_t index = position_;
    position_ += count;
    return index;
}

void Buffer::checkIndex(int32_t index, int32_t count) const {
    // Index 6 with count 2 passes at limit 8; index 7 does not.
    if (index < 0 || count < 0 || static_cast<int64_t>(index) + count > limit_)
        throw IndexException("Buffer index out of range: " + toText(index) + " (limit " + toText(limit_) + ")");
}

} // namespace vuz
