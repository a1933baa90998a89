#pragma once
// Internal to the vertex and instance stores; use VertexArray, VertexBufferObject, VertexBufferObjectSubData,
// VertexBufferObjectWithVAO or InstanceBufferObject. A native block and its float view laid out by a vertex
// layout, the checked copies into it, and the pointing of a shader's inputs at it.

#include <cstdint>
#include <span>

#include "vuz/graphics/VertexAttributes.h"
#include "vuz/utils/ByteBuffer.h"

namespace vuz {

class ShaderProgram;

class VertexStore {
protected:
    Ref<VertexAttributes> attributes_;
    Ref<ByteBuffer> byteBuffer_;
    Ref<FloatBuffer> buffer_;

    // Records held and the capacity in records (vertices or instances).
    int32_t heldRecords() const;
    int32_t maxRecords() const;
    // Installs a block: the view covers its whole capacity, with the view's limit at the block's limit / 4.
    void adopt(const Ref<ByteBuffer> &block);
    // Replaces the block and the layout, freeing an owned old block; refused while bound or for a block that
    // is not a ByteBuffer, and then nothing changes.
    void replaceBuffer(const Ref<Buffer> &data, bool ownsBuffer, const Ref<VertexAttributes> &attributes, bool isBound);
    // Frees the block when owned, once.
    void releaseBuffer();
    bool ownsBuffer_ = false;
    // Replaces the contents with count floats from values[offset] (block limit count * 4, view limit count).
    void copyIn(std::span<const float> values, int32_t offset, int32_t count);
    // Overwrites count floats from float targetOffset; the block's position and limit stay.
    void copyOver(int32_t targetOffset, std::span<const float> values, int32_t sourceOffset, int32_t count);
    // The location of attribute index: the given one, or the shader's for its alias.
    static int32_t locationOf(ShaderProgram &shader, const VertexAttribute &attribute,
                              const std::span<const int32_t> *locations, size_t index);
    // Enables and points every attribute with a location at byte offsets into the bound array buffer, or at
    // the client block when client is set; unit adds to instance attributes' locations.
    void pointAttributes(ShaderProgram &shader, const std::span<const int32_t> *locations, bool client, bool addUnit);
    void disableAttributes(ShaderProgram &shader, const std::span<const int32_t> *locations, bool addUnit);
    // Binds the array buffer, uploads the whole block when it changed since the last upload, and points the
    // shader's inputs into the buffer; the buffer objects' bind.
    void bindArrayBuffer(int32_t handle, int32_t usage, bool &isDirty, ShaderProgram &shader,
                         const std::span<const int32_t> *locations);
    // Disables the shader's inputs and unbinds the array buffer.
    void unbindArrayBuffer(ShaderProgram &shader, const std::span<const int32_t> *locations);
};

// An index error unless offset .. offset + count lies within 0 .. length.
void checkStoreRange(int64_t length, int64_t offset, int64_t count);

} // namespace vuz
