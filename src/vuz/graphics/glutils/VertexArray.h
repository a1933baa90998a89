/*
 * Offers the common vertex data interface over a block of plain memory, with the storage work left
 * to a privately inherited store. Data goes in through the setters or the float view, and a bind
 * and unbind pair around the draw makes it visible to the shader.
 */
#pragma once
// Vertices in client memory only: attribute pointers point straight into the block, nothing is uploaded.

#include "vuz/graphics/glutils/VertexData.h"
#include "vuz/graphics/glutils/VertexStore.h"

namespace vuz {

class VertexArray : public Object, public VertexData, private VertexStore {
public:
    VertexArray(int32_t numVertices, const Ref<VertexAttributes> &attributes);

    int32_t getNumVertices() override { return heldRecords(); }
    int32_t getNumMaxVertices() override { return maxRecords(); }
    const VertexAttributes &getAttributes() override { return *attributes_; }
    void setVertices(std::span<const float> vertices, int32_t offset, int32_t count) override;
    void updateVertices(int32_t targetOffset, std::span<const float> vertices, int32_t sourceOffset,
                        int32_t count) override;
    // Unlike the buffer object classes, no dirty flag is set here, because there is no second copy
    // to refresh.
    FloatBuffer &getBuffer() override { return *buffer_; }
    // The null pointer stands for no explicit locations, which differs from passing an empty span.
    void bind(ShaderProgram &shader) override { bind(shader, nullptr); }
    void bind(ShaderProgram &shader, std::span<const int32_t> locations) override { bind(shader, &locations); }
    void unbind(ShaderProgram &shader) override { unbind(shader, nullptr); }
    void unbind(ShaderProgram &shader, std::span<const int32_t> locations) override { unbind(shader, &locations); }
    // Nothing to do, as no GL object is held that could be lost with the context.
    void invalidate() override {}
    void dispose() override;

private:
    bool isBound_ = false;

    void bind(ShaderProgram &shader, const std::span<const int32_t> *locations);
    void unbind(ShaderProgram &shader, const std::span<const int32_t> *locations);
};

} // namespace vuz
