/*
 * Copies indices into a native byte block and keeps its limit in step with a short view of the
 * same memory. The view counts in indices and the block in bytes, so block limits are twice the
 * view's.
 */
#include "vuz/graphics/glutils/IndexStore.h"

#include "vuz/graphics/glutils/VertexStore.h"
#include "vuz/utils/BufferUtils.h"

namespace vuz {

void IndexStore::adopt(const Ref<ByteBuffer> &block) {
    byteBuffer_ = block;
    // The view is taken before the flips, while the whole block is still open to it.
    buffer_ = block->asShortBuffer();
    block->flip();
    buffer_->flip();
}

void IndexStore::copyIn(std::span<const int16_t> indices, int32_t offset, int32_t count) {
    checkStoreRange(static_cast<int64_t>(indices.size()), offset, count);
    // Both ranges are checked before the first change, so a refused call leaves the old contents
    // whole.
    checkStoreRange(buffer_->capacity(), 0, count);
    buffer_->clear();
    buffer_->put(indices.subspan(static_cast<size_t>(offset), static_cast<size_t>(count)));
    buffer_->flip();
    byteBuffer_->position(0);
    byteBuffer_->limit(count * 2);
}

void IndexStore::copyIn(ShortBuffer &indices) {
    checkStoreRange(buffer_->capacity(), 0, indices.remaining());
    // The put advances the source, so its position is saved and restored.
    int32_t position = indices.position();
    buffer_->clear();
    buffer_->put(indices);
    buffer_->flip();
    indices.position(position);
    byteBuffer_->position(0);
    byteBuffer_->limit(buffer_->limit() * 2);
}

void IndexStore::copyOver(int32_t targetOffset, std::span<const int16_t> indices, int32_t offset, int32_t count) {
    checkStoreRange(static_cast<int64_t>(indices.size()), offset, count);
    checkStoreRange(buffer_->capacity(), targetOffset, count);
    int32_t position = byteBuffer_->position();
    byteBuffer_->limit(byteBuffer_->capacity());
    // Index 3 starts at byte 6.
    byteBuffer_->position(targetOffset * 2);
    BufferUtils::copy(indices, offset, *byteBuffer_, count);
    // The block keeps covering every index held, so an upload never drops the ones after the range.
    byteBuffer_->limit(buffer_->limit() * 2);
    byteBuffer_->position(position);
}

} // namespace vuz
