/*
 * Keeps a client-side copy of the vertices next to a GL buffer object and tracks with a dirty flag
 * whether the two differ. Changes go to the client copy first; they are uploaded at once while
 * bound, and otherwise wait for the next bind.
 */
#include "vuz/graphics/glutils/VertexBufferObject.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

VertexBufferObject::VertexBufferObject(bool isStatic, int32_t numVertices, const Ref<VertexAttributes> &attributes)
    : bufferHandle_(Vuz::gl20->glGenBuffer()) {
    auto block = BufferUtils::newUnsafeByteBuffer(attributes->vertexSize * numVertices);
    // Limit 0 marks the new block as holding no vertices, whatever its capacity.
    block->limit(0);
    setBuffer(block, true, attributes);
    setUsage(isStatic ? GL20::GL_STATIC_DRAW : GL20::GL_DYNAMIC_DRAW);
}

VertexBufferObject::VertexBufferObject(int32_t usage, const Ref<ByteBuffer> &data, bool ownsBuffer,
                                       const Ref<VertexAttributes> &attributes)
    : bufferHandle_(Vuz::gl20->glGenBuffer()) {
    setBuffer(data, ownsBuffer, attributes);
    setUsage(usage);
}

FloatBuffer &VertexBufferObject::getBuffer() {
    // Writes through the returned reference cannot be observed, so the data counts as changed from
    // here on. Fetch the buffer again for each round of edits: a reference kept across an upload
    // does not set the flag.
    isDirty_ = true;
    return *buffer_;
}

void VertexBufferObject::setBuffer(const Ref<Buffer> &data, bool ownsBuffer, const Ref<VertexAttributes> &attributes) {
    replaceBuffer(data, ownsBuffer, attributes, isBound_);
}

void VertexBufferObject::bufferChanged() {
    // While unbound, another buffer may be the current GL_ARRAY_BUFFER, so the upload is left to
    // bind and the dirty flag stays set.
    if (!isBound_) return;
    Vuz::gl20->glBufferData(GL20::GL_ARRAY_BUFFER, byteBuffer_->limit(), byteBuffer_.get(), usage_);
    isDirty_ = false;
}

void VertexBufferObject::setVertices(std::span<const float> vertices, int32_t offset, int32_t count) {
    copyIn(vertices, offset, count);
    isDirty_ = true;
    bufferChanged();
}

void VertexBufferObject::updateVertices(int32_t targetOffset, std::span<const float> vertices, int32_t sourceOffset,
                                        int32_t count) {
    copyOver(targetOffset, vertices, sourceOffset, count);
    isDirty_ = true;
    buffer_->position(0);
    bufferChanged();
}

void VertexBufferObject::setUsage(int32_t usage) {
    // Changing the hint does not mark the data dirty, so a new value waits for the next upload.
    if (isBound_) throw VuzRuntimeException("Cannot change usage while VBO is bound");
    usage_ = usage;
}

void VertexBufferObject::bind(ShaderProgram &shader, const std::span<const int32_t> *locations) {
    bindArrayBuffer(bufferHandle_, usage_, isDirty_, shader, locations);
    isBound_ = true;
}

void VertexBufferObject::unbind(ShaderProgram &shader, const std::span<const int32_t> *locations) {
    unbindArrayBuffer(shader, locations);
    isBound_ = false;
}

void VertexBufferObject::invalidate() {
    // The new buffer object has no storage yet, so the dirty flag must be set for the next bind to
    // fill it.
    bufferHandle_ = Vuz::gl20->glGenBuffer();
    isDirty_ = true;
}

void VertexBufferObject::dispose() {
    Vuz::gl20->glBindBuffer(GL20::GL_ARRAY_BUFFER, 0);
    Vuz::gl20->glDeleteBuffer(bufferHandle_);
    bufferHandle_ = 0;
    releaseBuffer();
}

} // namespace vuz
