/*
 * Keeps per-instance float records in a client block and mirrors them into a GL array buffer.
 * Writes change the block and set isDirty_; while bound they are uploaded at once through
 * bufferChanged, otherwise bind uploads before it points the shader's attributes at the buffer.
 * Offsets and counts are in floats, not in instances, and turn into bytes by a factor of 4. Bind
 * and unbind should get the same shader and locations.
 */
#include "vuz/graphics/glutils/InstanceBufferObject.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL30.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

InstanceBufferObject::InstanceBufferObject(bool isStatic, int32_t numInstances,
                                           const Ref<VertexAttributes> &attributes) {
    if (Vuz::gl30 == nullptr)
        throw VuzRuntimeException("InstanceBufferObject requires a device running with GLES 3.0 compatibilty");
    auto block = BufferUtils::newUnsafeByteBuffer(attributes->vertexSize * numInstances);
    // Allocated for all instances but holding none: the limit is set before the block is handed
    // on.
    block->limit(0);
    bufferHandle_ = Vuz::gl20->glGenBuffer();
    setBuffer(block, true, attributes);
    setUsage(isStatic ? GL20::GL_STATIC_DRAW : GL20::GL_DYNAMIC_DRAW);
}

FloatBuffer &InstanceBufferObject::getBuffer() {
    isDirty_ = true;
    return *buffer_;
}

void InstanceBufferObject::setBuffer(const Ref<Buffer> &data, bool ownsBuffer,
                                     const Ref<VertexAttributes> &attributes) {
    replaceBuffer(data, ownsBuffer, attributes, isBound_);
}

// The usage hint takes effect with the next glBufferData, so it has to be settled before binding.
void InstanceBufferObject::setUsage(int32_t usage) {
    if (isBound_) throw VuzRuntimeException("Cannot change usage while VBO is bound");
    usage_ = usage;
}

void InstanceBufferObject::bufferChanged() {
    if (!isBound_) return;
    // Sizing the buffer with null first lets the driver hand out fresh storage instead of waiting
    // for draws that still use the old contents.
    Vuz::gl20->glBufferData(GL20::GL_ARRAY_BUFFER, byteBuffer_->limit(), nullptr, usage_);
    Vuz::gl20->glBufferData(GL20::GL_ARRAY_BUFFER, byteBuffer_->limit(), byteBuffer_.get(), usage_);
    isDirty_ = false;
}

void InstanceBufferObject::setInstanceData(std::span<const float> data, int32_t offset, int32_t count) {
    copyIn(data, offset, count);
    isDirty_ = true;
    bufferChanged();
}

void InstanceBufferObject::setInstanceData(FloatBuffer &data, int32_t count) {
    // The count is measured from the source's position: with limit 12 and position 4, at most 8
    // floats can be taken. Both checks come before the first change.
    checkStoreRange(data.limit(), data.position(), count);
    checkStoreRange(buffer_->capacity(), 0, count);
    byteBuffer_->clear();
    BufferUtils::copy(data, *byteBuffer_, count);
    byteBuffer_->position(0);
    buffer_->position(0);
    // The view's limit is in floats and is what later counts and the upload in bind go by.
    buffer_->limit(count);
    isDirty_ = true;
    bufferChanged();
}

void InstanceBufferObject::updateInstanceData(int32_t targetOffset, std::span<const float> data, int32_t sourceOffset,
                                              int32_t count) {
    copyOver(targetOffset, data, sourceOffset, count);
    isDirty_ = true;
    buffer_->position(0);
    bufferChanged();
}

void InstanceBufferObject::updateInstanceData(int32_t targetOffset, FloatBuffer &data, int32_t sourceOffset,
                                              int32_t count) {
    checkStoreRange(data.limit(), sourceOffset, count);
    checkStoreRange(buffer_->capacity(), targetOffset, count);
    int32_t position = byteBuffer_->position();
    byteBuffer_->limit(byteBuffer_->capacity());
    // Float 6 starts at byte 24. The limit was opened to the full capacity first, so that the
    // position can lie beyond the floats held.
    byteBuffer_->position(targetOffset * 4);
    // sourceOffset is an absolute index in the source, so the source's own position is
    // overwritten.
    data.position(sourceOffset);
    BufferUtils::copy(data, *byteBuffer_, count);
    byteBuffer_->position(position);
    buffer_->position(0);
    isDirty_ = true;
    bufferChanged();
}

void InstanceBufferObject::bind(ShaderProgram &shader, const std::span<const int32_t> *locations) {
    Vuz::gl20->glBindBuffer(GL20::GL_ARRAY_BUFFER, bufferHandle_);
    if (isDirty_) {
        // Recomputed here because a caller may have moved the view's limit through getBuffer.
        byteBuffer_->limit(buffer_->limit() * 4);
        Vuz::gl20->glBufferData(GL20::GL_ARRAY_BUFFER, byteBuffer_->limit(), byteBuffer_.get(), usage_);
        isDirty_ = false;
    }
    pointAttributes(shader, locations, false, true);
    // Counts along with the attributes, so that an explicit location list is read in attribute
    // order.
    size_t index = 0;
    for (auto &attribute : *attributes_) {
        int32_t location = locationOf(shader, *attribute, locations, index++);
        // Divisor 1 advances the attribute once per instance. Adding the unit lets four attributes
        // of one name with units 0 to 3 fill four consecutive locations, as a mat4 needs; a
        // negative location is skipped.
        if (location >= 0) Vuz::gl30->glVertexAttribDivisor(location + attribute->unit, 1);
    }
    isBound_ = true;
}

void InstanceBufferObject::unbind(ShaderProgram &shader, const std::span<const int32_t> *locations) {
    disableAttributes(shader, locations, true);
    Vuz::gl20->glBindBuffer(GL20::GL_ARRAY_BUFFER, 0);
    isBound_ = false;
}

// The new buffer object is empty, so the block is marked for a full upload at the next bind.
void InstanceBufferObject::invalidate() {
    bufferHandle_ = Vuz::gl20->glGenBuffer();
    isDirty_ = true;
}

void InstanceBufferObject::dispose() {
    Vuz::gl20->glBindBuffer(GL20::GL_ARRAY_BUFFER, 0);
    Vuz::gl20->glDeleteBuffer(bufferHandle_);
    bufferHandle_ = 0;
    releaseBuffer();
}

} // namespace vuz
