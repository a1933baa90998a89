/*
 * Pairs a client-side block with a GL buffer of fixed size. Edits land in the block and set a
 * dirty flag, and the bound flag decides whether they are sent at once or at the next bind. The
 * usage hint is chosen at construction and has no setter.
 */
#pragma once
// Vertices in a GL array buffer allocated once at full capacity and refreshed with glBufferSubData while
// bound.

#include "vuz/graphics/glutils/VertexData.h"
#include "vuz/graphics/glutils/VertexStore.h"

namespace vuz {

class VertexBufferObjectSubData : public Object, public VertexData, private VertexStore {
public:
    // Fixes the capacity for the object's lifetime: 100 vertices of 20 bytes each reserve 2000
    // bytes, both in client memory and in GL.
    VertexBufferObjectSubData(bool isStatic, int32_t numVertices, const Ref<VertexAttributes> &attributes);

    int32_t getNumVertices() override { return heldRecords(); }
    int32_t getNumMaxVertices() override { return maxRecords(); }
    const VertexAttributes &getAttributes() override { return *attributes_; }
    FloatBuffer &getBuffer() override;
    void setVertices(std::span<const float> vertices, int32_t offset, int32_t count) override;
    void updateVertices(int32_t targetOffset, std::span<const float> vertices, int32_t sourceOffset,
                        int32_t count) override;
    // Forwards a null pointer, meaning that the caller gave no explicit locations.
    void bind(ShaderProgram &shader) override { bind(shader, nullptr); }
    void bind(ShaderProgram &shader, std::span<const int32_t> locations) override { bind(shader, &locations); }
    void unbind(ShaderProgram &shader) override { unbind(shader, nullptr); }
    void unbind(ShaderProgram &shader, std::span<const int32_t> locations) override { unbind(shader, &locations); }
    void invalidate() override;
    void dispose() override;
    // Do not keep the result for long: invalidate replaces the handle and dispose sets it to 0.
    int32_t getBufferHandle() const { return bufferHandle_; }

private:
    bool isStatic_;
    int32_t usage_;
    // True while the client block may hold changes that the GL buffer has not received.
    bool isDirty_ = false;
    bool isBound_ = false;
    int32_t bufferHandle_;

    int32_t createBufferObject();
    void bind(ShaderProgram &shader, const std::span<const int32_t> *locations);
    void unbind(ShaderProgram &shader, const std::span<const int32_t> *locations);
    void bufferChanged();
};

} // namespace vuz
