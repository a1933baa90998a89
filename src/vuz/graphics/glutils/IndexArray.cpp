/*
 * Keeps mesh indices in client memory and hands writes to the checked copies of IndexStore, so no
 * GL call is made here.
 */
#include "vuz/graphics/glutils/IndexArray.h"

#include "vuz/utils/BufferUtils.h"

namespace vuz {

// Two bytes per index. A store made for 0 still allocates one slot, and empty_ makes the counts
// report 0.
IndexArray::IndexArray(int32_t maxIndices) : empty_(maxIndices == 0) {
    adopt(BufferUtils::newUnsafeByteBuffer((empty_ ? 1 : maxIndices) * 2));
}

void IndexArray::setIndices(std::span<const int16_t> indices, int32_t offset, int32_t count) {
    copyIn(indices, offset, count);
}

void IndexArray::setIndices(ShortBuffer &indices) {
    copyIn(indices);
}

void IndexArray::updateIndices(int32_t targetOffset, std::span<const int16_t> indices, int32_t offset, int32_t count) {
    copyOver(targetOffset, indices, offset, count);
}

void IndexArray::dispose() {
    BufferUtils::disposeUnsafeByteBuffer(byteBuffer_);
}

} // namespace vuz
