/*
 * Keeps 16-bit indices in a client-side block and mirrors them into a GL element array buffer. A
 * write changes the block first and sets isDirty_; bufferChanged then uploads at once if the
 * buffer is bound, otherwise the next bind does. Both paths send the block up to its byte limit,
 * which must therefore be twice the short view's limit.
 */
#include "vuz/graphics/glutils/IndexBufferObject.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

IndexBufferObject::IndexBufferObject(bool isStatic, int32_t maxIndices)
    : ownsBuffer_(true), bufferHandle_(Vuz::gl20->glGenBuffer()),
      usage_(isStatic ? GL20::GL_STATIC_DRAW : GL20::GL_DYNAMIC_DRAW), empty_(maxIndices == 0) {
    adopt(BufferUtils::newUnsafeByteBuffer((empty_ ? 1 : maxIndices) * 2));
}

// Bypasses adopt, whose flip would mark the caller's indices as not held.
IndexBufferObject::IndexBufferObject(bool isStatic, const Ref<ByteBuffer> &data)
    : ownsBuffer_(false), bufferHandle_(Vuz::gl20->glGenBuffer()),
      usage_(isStatic ? GL20::GL_STATIC_DRAW : GL20::GL_DYNAMIC_DRAW), empty_(data->limit() == 0) {
    byteBuffer_ = data;
    buffer_ = data->asShortBuffer();
}

// Skipped while unbound, as glBufferData would then act on whatever element buffer is current.
void IndexBufferObject::bufferChanged() {
    if (!isBound_) return;
    Vuz::gl20->glBufferData(GL20::GL_ELEMENT_ARRAY_BUFFER, byteBuffer_->limit(), byteBuffer_.get(), usage_);
    isDirty_ = false;
}

void IndexBufferObject::setIndices(std::span<const int16_t> indices, int32_t offset, int32_t count) {
    copyIn(indices, offset, count);
    isDirty_ = true;
    bufferChanged();
}

void IndexBufferObject::setIndices(ShortBuffer &indices) {
    copyIn(indices);
    isDirty_ = true;
    bufferChanged();
}

void IndexBufferObject::updateIndices(int32_t targetOffset, std::span<const int16_t> indices, int32_t offset,
                                      int32_t count) {
    copyOver(targetOffset, indices, offset, count);
    isDirty_ = true;
    buffer_->position(0);
    bufferChanged();
}

// Writes through the returned view go unseen here, so the block counts as changed from now on. The
// upload waits for the next bind, even if the buffer is bound already.
ShortBuffer &IndexBufferObject::getBuffer() {
    isDirty_ = true;
    return *buffer_;
}

void IndexBufferObject::bind() {
    if (bufferHandle_ == 0) throw VuzRuntimeException("No buffer allocated!");
    Vuz::gl20->glBindBuffer(GL20::GL_ELEMENT_ARRAY_BUFFER, bufferHandle_);
    if (isDirty_) {
        // The view's limit may have been moved through getBuffer; 6 indices make 12 bytes.
        byteBuffer_->limit(buffer_->limit() * 2);
        Vuz::gl20->glBufferData(GL20::GL_ELEMENT_ARRAY_BUFFER, byteBuffer_->limit(), byteBuffer_.get(), usage_);
        isDirty_ = false;
    }
    isBound_ = true;
}

void IndexBufferObject::unbind() {
    Vuz::gl20->glBindBuffer(GL20::GL_ELEMENT_ARRAY_BUFFER, 0);
    isBound_ = false;
}

void IndexBufferObject::invalidate() {
    bufferHandle_ = Vuz::gl20->glGenBuffer();
    isDirty_ = true;
}

void IndexBufferObject::dispose() {
    Vuz::gl20->glBindBuffer(GL20::GL_ELEMENT_ARRAY_BUFFER, 0);
    Vuz::gl20->glDeleteBuffer(bufferHandle_);
    bufferHandle_ = 0;
    // Clearing ownsBuffer_ keeps a second dispose from freeing the block twice.
    if (ownsBuffer_) {
        BufferUtils::disposeUnsafeByteBuffer(byteBuffer_);
        ownsBuffer_ = false;
    }
}

} // namespace vuz
