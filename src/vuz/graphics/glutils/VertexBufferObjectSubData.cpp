/*
 * Allocates GL storage for the full capacity up front and then overwrites its start with the
 * vertices held, so the setters do not reallocate it while bound. A dirty flag carries changes
 * made while unbound over to the next bind. Only a call to invalidate creates the storage anew.
 */
#include "vuz/graphics/glutils/VertexBufferObjectSubData.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/utils/BufferUtils.h"

namespace vuz {

VertexBufferObjectSubData::VertexBufferObjectSubData(bool isStatic, int32_t numVertices,
                                                     const Ref<VertexAttributes> &attributes)
    : isStatic_(isStatic), usage_(isStatic ? GL20::GL_STATIC_DRAW : GL20::GL_DYNAMIC_DRAW) {
    attributes_ = attributes;
    auto block = BufferUtils::newByteBuffer(attributes->vertexSize * numVertices);
    // Must come before createBufferObject, which reads the capacity of the adopted block.
    adopt(block);
    bufferHandle_ = createBufferObject();
    // Both the block and its float view are flipped, so the two agree that no vertices are held
    // yet.
    block->flip();
    buffer_->flip();
}

int32_t VertexBufferObjectSubData::createBufferObject() {
    int32_t handle = Vuz::gl20->glGenBuffer();
    Vuz::gl20->glBindBuffer(GL20::GL_ARRAY_BUFFER, handle);
    // The null data pointer reserves storage without filling it; its contents are undefined until
    // the first upload. Capacity is used rather than limit so that later partial uploads of any
    // permitted size fit.
    Vuz::gl20->glBufferData(GL20::GL_ARRAY_BUFFER, byteBuffer_->capacity(), nullptr, usage_);
    Vuz::gl20->glBindBuffer(GL20::GL_ARRAY_BUFFER, 0);
    return handle;
}

FloatBuffer &VertexBufferObjectSubData::getBuffer() {
    // Set on handing out the view, since later writes through it go unnoticed. This call uploads
    // nothing, even while bound.
    isDirty_ = true;
    return *buffer_;
}

void VertexBufferObjectSubData::bufferChanged() {
    if (!isBound_) return;
    // Replaces bytes from 0 up to the limit; storage beyond that keeps its old contents.
    Vuz::gl20->glBufferSubData(GL20::GL_ARRAY_BUFFER, 0, byteBuffer_->limit(), byteBuffer_.get());
    isDirty_ = false;
}

void VertexBufferObjectSubData::setVertices(std::span<const float> vertices, int32_t offset, int32_t count) {
    copyIn(vertices, offset, count);
    isDirty_ = true;
    bufferChanged();
}

void VertexBufferObjectSubData::updateVertices(int32_t targetOffset, std::span<const float> vertices,
                                               int32_t sourceOffset, int32_t count) {
    copyOver(targetOffset, vertices, sourceOffset, count);
    isDirty_ = true;
    bufferChanged();
}

void VertexBufferObjectSubData::bind(ShaderProgram &shader, const std::span<const int32_t> *locations) {
    bindArrayBuffer(bufferHandle_, usage_, isDirty_, shader, locations);
    isBound_ = true;
}

void VertexBufferObjectSubData::unbind(ShaderProgram &shader, const std::span<const int32_t> *locations) {
    unbindArrayBuffer(shader, locations);
    isBound_ = false;
}

void VertexBufferObjectSubData::invalidate() {
    // The replacement has storage but no vertex data, so it is marked dirty to have the client
    // copy sent again.
    bufferHandle_ = createBufferObject();
    isDirty_ = true;
}

void VertexBufferObjectSubData::dispose() {
    Vuz::gl20->glBindBuffer(GL20::GL_ARRAY_BUFFER, 0);
    Vuz::gl20->glDeleteBuffer(bufferHandle_);
    bufferHandle_ = 0;
}

} // namespace vuz
