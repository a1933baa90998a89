/*
 * Mirrors a client-side block of indices into GL storage whose size is fixed when the buffer
 * object is made. Writes land in the block and set isDirty_; they reach GL at once while bound, or
 * at the next bind. Because the storage already exists, an upload only overwrites its front part,
 * as far as the block's byte limit.
 */
#include "vuz/graphics/glutils/IndexBufferObjectSubData.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

IndexBufferObjectSubData::IndexBufferObjectSubData(bool isStatic, int32_t maxIndices)
    : usage_(isStatic ? GL20::GL_STATIC_DRAW : GL20::GL_DYNAMIC_DRAW) {
    adopt(BufferUtils::newByteBuffer(maxIndices * 2));
    bufferHandle_ = createBufferObject();
}

// Reserves the block's full capacity without contents, so that any later upload fits. The block
// must already be adopted, and the element buffer binding is left at 0.
int32_t IndexBufferObjectSubData::createBufferObject() {
    int32_t handle = Vuz::gl20->glGenBuffer();
    Vuz::gl20->glBindBuffer(GL20::GL_ELEMENT_ARRAY_BUFFER, handle);
    Vuz::gl20->glBufferData(GL20::GL_ELEMENT_ARRAY_BUFFER, byteBuffer_->capacity(), nullptr, usage_);
    Vuz::gl20->glBindBuffer(GL20::GL_ELEMENT_ARRAY_BUFFER, 0);
    return handle;
}

// glBufferSubData writes to the currently bound buffer, so an unbound store leaves the upload to
// bind.
void IndexBufferObjectSubData::bufferChanged() {
    if (!isBound_) return;
    Vuz::gl20->glBufferSubData(GL20::GL_ELEMENT_ARRAY_BUFFER, 0, byteBuffer_->limit(), byteBuffer_.get());
    isDirty_ = false;
}

void IndexBufferObjectSubData::setIndices(std::span<const int16_t> indices, int32_t offset, int32_t count) {
    copyIn(indices, offset, count);
    isDirty_ = true;
    bufferChanged();
}

void IndexBufferObjectSubData::setIndices(ShortBuffer &indices) {
    copyIn(indices);
    isDirty_ = true;
    bufferChanged();
}

void IndexBufferObjectSubData::updateIndices(int32_t targetOffset, std::span<const int16_t> indices, int32_t offset,
                                             int32_t count) {
    copyOver(targetOffset, indices, offset, count);
    isDirty_ = true;
    buffer_->position(0);
    bufferChanged();
}

// Marked dirty in advance, since changes made through the view are not reported back.
ShortBuffer &IndexBufferObjectSubData::getBuffer() {
    isDirty_ = true;
    return *buffer_;
}

void IndexBufferObjectSubData::bind() {
    if (bufferHandle_ == 0) throw VuzRuntimeException("IndexBufferObject cannot be used after it has been disposed.");
    Vuz::gl20->glBindBuffer(GL20::GL_ELEMENT_ARRAY_BUFFER, bufferHandle_);
    if (isDirty_) {
        // Takes over a limit the caller may have set on the view: 6 indices give 12 bytes.
        byteBuffer_->limit(buffer_->limit() * 2);
        Vuz::gl20->glBufferSubData(GL20::GL_ELEMENT_ARRAY_BUFFER, 0, byteBuffer_->limit(), byteBuffer_.get());
        isDirty_ = false;
    }
    isBound_ = true;
}

void IndexBufferObjectSubData::unbind() {
    Vuz::gl20->glBindBuffer(GL20::GL_ELEMENT_ARRAY_BUFFER, 0);
    isBound_ = false;
}

// The new buffer object has storage but no contents, so the dirty flag makes the next bind fill it
// from the block.
void IndexBufferObjectSubData::invalidate() {
    bufferHandle_ = createBufferObject();
    isDirty_ = true;
}

void IndexBufferObjectSubData::dispose() {
    Vuz::gl20->glBindBuffer(GL20::GL_ELEMENT_ARRAY_BUFFER, 0);
    Vuz::gl20->glDeleteBuffer(bufferHandle_);
    bufferHandle_ = 0;
}

} // namespace vuz
