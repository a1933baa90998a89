/*
 * Combines a client-side vertex block, a GL buffer and a vertex array object that remembers the
 * attribute setup. Binding selects the vertex array, compares the shader's locations with the
 * cached ones, sets the pointers again if they differ, and uploads the block if it is dirty.
 * Unbinding just deselects the vertex array. After invalidate, both GL objects are new and the
 * empty cache forces a full setup at the next bind.
 */
#include "vuz/graphics/glutils/VertexBufferObjectWithVAO.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL30.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/utils/BufferUtils.h"

namespace vuz {

namespace {
GL30 &gl30() {
    return *Vuz::gl30;
}
} // namespace

VertexBufferObjectWithVAO::VertexBufferObjectWithVAO(bool isStatic, int32_t numVertices,
                                                     const Ref<VertexAttributes> &attributes) {
    // Lets releaseBuffer free the block on dispose; the other constructor leaves this flag alone
    // because its block belongs to the caller.
    ownsBuffer_ = true;
    init(isStatic, BufferUtils::newUnsafeByteBuffer(attributes->vertexSize * numVertices), attributes);
}

VertexBufferObjectWithVAO::VertexBufferObjectWithVAO(bool isStatic, const Ref<ByteBuffer> &unmanagedBuffer,
                                                     const Ref<VertexAttributes> &attributes) {
    init(isStatic, unmanagedBuffer, attributes);
}

void VertexBufferObjectWithVAO::init(bool isStatic, const Ref<ByteBuffer> &block,
                                     const Ref<VertexAttributes> &attributes) {
    attributes_ = attributes;
    // Resets position and limit so the whole capacity is adopted, wherever the caller left them.
    // The flips below then set both limits to 0, so a caller's block also starts out counting as
    // empty, although its bytes are untouched.
    block->clear();
    adopt(block);
    block->flip();
    buffer_->flip();
    bufferHandle_ = Vuz::gl20->glGenBuffer();
    isStatic_ = isStatic;
    usage_ = isStatic ? GL20::GL_STATIC_DRAW : GL20::GL_DYNAMIC_DRAW;
    createVAO();
}

void VertexBufferObjectWithVAO::createVAO() {
    int32_t name[1] = {0};
    gl30().glGenVertexArrays(1, name, 0);
    vaoHandle_ = name[0];
}

FloatBuffer &VertexBufferObjectWithVAO::getBuffer() {
    isDirty_ = true;
    return *buffer_;
}

void VertexBufferObjectWithVAO::bufferChanged() {
    if (!isBound_) return;
    // The GL_ARRAY_BUFFER binding is not part of vertex array state, so having the vertex array
    // bound does not ensure that this buffer is the current one.
    gl30().glBindBuffer(GL20::GL_ARRAY_BUFFER, bufferHandle_);
    gl30().glBufferData(GL20::GL_ARRAY_BUFFER, byteBuffer_->limit(), byteBuffer_.get(), usage_);
    isDirty_ = false;
}

void VertexBufferObjectWithVAO::setVertices(std::span<const float> vertices, int32_t offset, int32_t count) {
    copyIn(vertices, offset, count);
    isDirty_ = true;
    bufferChanged();
}

void VertexBufferObjectWithVAO::updateVertices(int32_t targetOffset, std::span<const float> vertices,
                                               int32_t sourceOffset, int32_t count) {
    copyOver(targetOffset, vertices, sourceOffset, count);
    isDirty_ = true;
    buffer_->position(0);
    bufferChanged();
}

void VertexBufferObjectWithVAO::bind(ShaderProgram &shader, const std::span<const int32_t> *locations) {
    // Must come first: attribute enables and pointers are recorded in whichever vertex array is
    // bound at that moment.
    gl30().glBindVertexArray(vaoHandle_);
    bindAttributes(shader, locations);
    bindData();
    isBound_ = true;
}

void VertexBufferObjectWithVAO::bindAttributes(ShaderProgram &shader, const std::span<const int32_t> *locations) {
    // An empty cache means that nothing is recorded yet, as on the first bind or after invalidate.
    // Otherwise each attribute's location must match: with 0, 1, 2 cached and a shader that gives
    // 0, 2, 1, the check fails at index 1 and everything is set up again.
    bool valid = !cachedLocations_.empty();
    if (valid && locations != nullptr && locations->size() != cachedLocations_.size()) valid = false;
    for (int32_t i = 0; valid && i < attributes_->size(); i++) {
        int32_t location = locationOf(shader, attributes_->get(i), locations, static_cast<size_t>(i));
        valid = location == cachedLocations_[static_cast<size_t>(i)];
    }
    if (valid) return;
    // Each attribute pointer captures the buffer bound when it is set, so this has to precede
    // pointAttributes.
    gl30().glBindBuffer(GL20::GL_ARRAY_BUFFER, bufferHandle_);
    // Old locations are disabled before the cache is refilled, or one that the new shader does not
    // use would stay enabled in the vertex array. Negative entries mark attributes without a
    // location; they stay in the cache so that its indices line up with the attributes.
    for (int32_t location : cachedLocations_)
        if (location >= 0) shader.disableVertexAttribute(location);
    cachedLocations_.clear();
    for (int32_t i = 0; i < attributes_->size(); i++)
        cachedLocations_.push_back(locationOf(shader, attributes_->get(i), locations, static_cast<size_t>(i)));
    pointAttributes(shader, locations, false, false);
}

void VertexBufferObjectWithVAO::bindData() {
    if (!isDirty_) return;
    gl30().glBindBuffer(GL20::GL_ARRAY_BUFFER, bufferHandle_);
    // Edits through getBuffer may have moved only the float view's limit, and the upload size is
    // taken from the byte limit: 30 floats give 120 bytes.
    byteBuffer_->limit(buffer_->limit() * 4);
    gl30().glBufferData(GL20::GL_ARRAY_BUFFER, byteBuffer_->limit(), byteBuffer_.get(), usage_);
    isDirty_ = false;
}

void VertexBufferObjectWithVAO::unbind(ShaderProgram &) {
    // No attribute needs disabling, since the enables belong to the vertex array being deselected.
    gl30().glBindVertexArray(0);
    isBound_ = false;
}

void VertexBufferObjectWithVAO::unbind(ShaderProgram &shader, std::span<const int32_t>) {
    unbind(shader);
}

void VertexBufferObjectWithVAO::invalidate() {
    bufferHandle_ = gl30().glGenBuffer();
    createVAO();
    // The new vertex array has no pointers recorded. With the old cache kept, the same shader
    // would appear to match and the setup would be skipped.
    cachedLocations_.clear();
    isDirty_ = true;
}

void VertexBufferObjectWithVAO::dispose() {
    gl30().glBindBuffer(GL20::GL_ARRAY_BUFFER, 0);
    gl30().glDeleteBuffer(bufferHandle_);
    bufferHandle_ = 0;
    releaseBuffer();
    // The value -1 marks the vertex array as already deleted, so a repeated dispose skips this
    // step.
    if (vaoHandle_ != -1) {
        int32_t name[1] = {vaoHandle_};
        gl30().glDeleteVertexArrays(1, name, 0);
        vaoHandle_ = -1;
    }
}

} // namespace vuz
