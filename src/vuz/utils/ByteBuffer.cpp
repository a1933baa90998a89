/*
 * Creates byte buffers over shared memory blocks, refusing a negative capacity before allocating.
 */
#include "vuz/utils/ByteBuffer.h"

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

// memory is copied rather than moved, since memory->bytes() is evaluated in the same argument
// list.
ByteBuffer::ByteBuffer(std::shared_ptr<Memory> memory, int32_t capacity, ByteOrder order)
    : NumberBuffer<int8_t>(memory, memory->bytes(), capacity, order) {}

Ref<ByteBuffer> ByteBuffer::allocateDirect(int32_t capacity) {
    if (capacity < 0) throw ArgumentException("capacity < 0: (" + toText(capacity) + " < 0)");
    return make<ByteBuffer>(std::make_shared<Memory>(capacity, true), capacity, ByteOrder::BIG);
}

} // namespace vuz
