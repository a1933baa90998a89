/*
 * Fills a client-memory block through the shared store. Binding first matches the byte limit to
 * the float view and then sets the attribute pointers; unbinding disables those attributes again.
 */
#include "vuz/graphics/glutils/VertexArray.h"

#include "vuz/utils/BufferUtils.h"

namespace vuz {

VertexArray::VertexArray(int32_t numVertices, const Ref<VertexAttributes> &attributes) {
    attributes_ = attributes;
    auto block = BufferUtils::newUnsafeByteBuffer(attributes->vertexSize * numVertices);
    // A fresh block is at position 0, so flipping sets its limit to 0 and the array starts with no
    // vertices.
    block->flip();
    adopt(block);
}

void VertexArray::setVertices(std::span<const float> vertices, int32_t offset, int32_t count) {
    copyIn(vertices, offset, count);
}

void VertexArray::updateVertices(int32_t targetOffset, std::span<const float> vertices, int32_t sourceOffset,
                                 int32_t count) {
    copyOver(targetOffset, vertices, sourceOffset, count);
}

void VertexArray::bind(ShaderProgram &shader, const std::span<const int32_t> *locations) {
    // A caller can move the float view's limit through getBuffer, so the byte limit is derived
    // from it here: 12 floats give 48 bytes.
    byteBuffer_->limit(buffer_->limit() * 4);
    pointAttributes(shader, locations, true, false);
    isBound_ = true;
}

void VertexArray::unbind(ShaderProgram &shader, const std::span<const int32_t> *locations) {
    disableAttributes(shader, locations, false);
    isBound_ = false;
}

void VertexArray::dispose() {
    BufferUtils::disposeUnsafeByteBuffer(byteBuffer_);
}

} // namespace vuz
