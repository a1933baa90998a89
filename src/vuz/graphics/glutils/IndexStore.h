#pragma once
// Internal to the index stores; use IndexArray, IndexBufferObject or IndexBufferObjectSubData. A native
// block with its short view and the checked copies into it.

#include <cstdint>
#include <span>

#include "vuz/utils/ByteBuffer.h"

namespace vuz {

class IndexStore {
protected:
    Ref<ByteBuffer> byteBuffer_;
    Ref<ShortBuffer> buffer_;

    // A view over the whole block; both flipped to hold nothing.
    void adopt(const Ref<ByteBuffer> &block);
    void copyIn(std::span<const int16_t> indices, int32_t offset, int32_t count);
    void copyIn(ShortBuffer &indices);
    void copyOver(int32_t targetOffset, std::span<const int16_t> indices, int32_t offset, int32_t count);
};

} // namespace vuz
