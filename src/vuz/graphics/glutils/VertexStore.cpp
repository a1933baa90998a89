/*
 * Keeps one native block and a float view of the same memory in step, and hands that memory to
 * OpenGL. The view's limit is the measure of how many floats are held: the record count and the
 * upload size both come from it. Binding points the shader either at offsets in a bound array
 * buffer or at the client memory itself, and unbinding disables the same inputs. A block and a
 * layout have to be installed first, since counting, copying and pointing use them without a null
 * check.
 */
#include "vuz/graphics/glutils/VertexStore.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

void VertexStore::replaceBuffer(const Ref<Buffer> &data, bool ownsBuffer, const Ref<VertexAttributes> &attributes,
                                bool isBound) {
    if (isBound) throw VuzRuntimeException("Cannot change attributes while VBO is bound");
    auto block = std::dynamic_pointer_cast<ByteBuffer>(data);
    if (block == nullptr) throw VuzRuntimeException("Only ByteBuffer is currently supported");
    // Has to run before the new ownership flag and block are stored, because it reads the old ones
    // to decide what to free.
    releaseBuffer();
    attributes_ = attributes;
    ownsBuffer_ = ownsBuffer;
    adopt(block);
}

void VertexStore::releaseBuffer() {
    if (ownsBuffer_ && byteBuffer_ != nullptr) BufferUtils::disposeUnsafeByteBuffer(byteBuffer_);
    ownsBuffer_ = false;
}

int32_t VertexStore::heldRecords() const {
    // Integer division by zero is undefined in C++, so a layout without size is turned into an
    // exception first.
    if (attributes_->vertexSize == 0) throw ArithmeticException("/ by zero");
    // The limit counts floats and the vertex size counts bytes: 60 floats at 20 bytes a record
    // give 240 / 20 = 12. A partial record is dropped.
    return buffer_->limit() * 4 / attributes_->vertexSize;
}

int32_t VertexStore::maxRecords() const {
    if (attributes_->vertexSize == 0) throw ArithmeticException("/ by zero");
    return byteBuffer_->capacity() / attributes_->vertexSize;
}

void VertexStore::adopt(const Ref<ByteBuffer> &block) {
    byteBuffer_ = block;
    int32_t limit = block->limit();
    int32_t position = block->position();
    // The window is opened before the view is taken and put back afterwards. A block with capacity
    // 400 and limit 48 gives a view of 100 floats whose limit is 12.
    block->limit(block->capacity());
    block->position(0);
    buffer_ = block->asFloatBuffer();
    block->limit(limit);
    block->position(position);
    buffer_->limit(limit / 4);
}

void checkStoreRange(int64_t length, int64_t offset, int64_t count) {
    // The sum is taken in 64 bits, so two large 32-bit arguments cannot wrap. For length 12,
    // offset 8 with count 4 passes and count 5 throws; an empty range at 12 passes.
    if (offset < 0 || count < 0 || offset + count > length)
        throw IndexException("Range [" + toText(offset) + ", " + toText(offset) + " + " + toText(count) +
                             ") out of bounds for length " + toText(length));
}

void VertexStore::copyIn(std::span<const float> values, int32_t offset, int32_t count) {
    checkStoreRange(static_cast<int64_t>(values.size()), offset, count);
    // Measured against the capacity, not the limit, so new contents may be longer than the old
    // ones.
    checkStoreRange(buffer_->capacity(), 0, count);
    BufferUtils::copy(values, *byteBuffer_, count, offset);
    // The view keeps a position and limit of its own, so they are set apart from the block's.
    buffer_->position(0);
    buffer_->limit(count);
}

void VertexStore::copyOver(int32_t targetOffset, std::span<const float> values, int32_t sourceOffset, int32_t count) {
    checkStoreRange(static_cast<int64_t>(values.size()), sourceOffset, count);
    checkStoreRange(buffer_->capacity(), targetOffset, count);
    int32_t position = byteBuffer_->position();
    int32_t limit = byteBuffer_->limit();
    // Writing goes past a limit that ends before the range, as the block's capacity allows.
    byteBuffer_->limit(byteBuffer_->capacity());
    // Positions of the block are in bytes: float 6 starts at byte 24. The limit is raised first
    // because a position may not lie beyond it.
    byteBuffer_->position(targetOffset * 4);
    BufferUtils::copy(values, sourceOffset, count, *byteBuffer_);
    byteBuffer_->limit(limit);
    byteBuffer_->position(position);
}

int32_t VertexStore::locationOf(ShaderProgram &shader, const VertexAttribute &attribute,
                                const std::span<const int32_t> *locations, size_t index) {
    // A null pointer selects the lookup by alias; an empty span does not, and fails at the first
    // attribute.
    if (locations == nullptr) return shader.getAttributeLocation(attribute.alias);
    if (index >= locations->size())
        throw IndexException("Index " + toText(static_cast<int32_t>(index)) + " out of bounds for length " +
                             toText(static_cast<int32_t>(locations->size())));
    return (*locations)[index];
}

void VertexStore::pointAttributes(ShaderProgram &shader, const std::span<const int32_t> *locations, bool client,
                                  bool addUnit) {
    size_t index = 0;
    for (auto &attribute : *attributes_) {
        // The index advances even for an attribute that is then skipped, which keeps the given
        // locations aligned with the layout.
        int32_t location = locationOf(shader, *attribute, locations, index++);
        if (location < 0) continue;
        // Added only after the test for a negative location, or a missing input could turn into a
        // valid number. Base 3 with unit 2 gives location 5.
        if (addUnit) location += attribute->unit;
        shader.enableVertexAttribute(location);
        int32_t stride = attributes_->vertexSize;
        if (!client) {
            shader.setVertexAttribute(location, attribute->numComponents, attribute->type, attribute->normalized,
                                      stride, attribute->offset);
        } else {
            // The pointer is taken at the attribute's position, which may lie past the data held so far.
            bool floats = attribute->type == GL20::GL_FLOAT;
            Buffer &block = floats ? static_cast<Buffer &>(*buffer_) : static_cast<Buffer &>(*byteBuffer_);
            int32_t limit = block.limit();
            block.limit(block.capacity());
            // The float view counts in floats and the block in bytes, so a byte offset of 12 is
            // position 3 in the one and 12 in the other.
            block.position(floats ? attribute->offset / 4 : attribute->offset);
            shader.setVertexAttribute(location, attribute->numComponents, attribute->type, attribute->normalized,
                                      stride, &block);
            block.position(0);
            block.limit(limit);
        }
    }
}

void VertexStore::disableAttributes(ShaderProgram &shader, const std::span<const int32_t> *locations, bool addUnit) {
    size_t index = 0;
    for (auto &attribute : *attributes_) {
        if (locations == nullptr && !addUnit) {
            shader.disableVertexAttribute(attribute->alias);
            continue;
        }
        int32_t location = locationOf(shader, *attribute, locations, index++);
        // Needs the same unit shift as pointing, or a different input would be disabled and this
        // one left on.
        if (location >= 0) shader.disableVertexAttribute(addUnit ? location + attribute->unit : location);
    }
}

void VertexStore::bindArrayBuffer(int32_t handle, int32_t usage, bool &isDirty, ShaderProgram &shader,
                                  const std::span<const int32_t> *locations) {
    GL20 &gl = *Vuz::gl20;
    // Comes before the upload and the pointing, as both act on the array buffer bound at that
    // moment.
    gl.glBindBuffer(GL20::GL_ARRAY_BUFFER, handle);
    if (isDirty) {
        // Writes through the float view move only the view's limit, so the upload size is taken
        // from there: 10 floats make 40 bytes.
        byteBuffer_->limit(buffer_->limit() * 4);
        gl.glBufferData(GL20::GL_ARRAY_BUFFER, byteBuffer_->limit(), byteBuffer_.get(), usage);
        isDirty = false;
    }
    pointAttributes(shader, locations, false, false);
}

void VertexStore::unbindArrayBuffer(ShaderProgram &shader, const std::span<const int32_t> *locations) {
    disableAttributes(shader, locations, false);
    // With no array buffer bound, later client pointers are read as addresses again and not as
    // buffer offsets.
    Vuz::gl20->glBindBuffer(GL20::GL_ARRAY_BUFFER, 0);
}

} // namespace vuz
