#pragma once
// Vertices in a GL array buffer recorded, with the attribute pointers, in an ES 3.0 vertex array object;
// the pointers are set again only when the shader's attribute locations change.

#include <vector>

#include "vuz/graphics/glutils/VertexData.h"
#include "vuz/graphics/glutils/VertexStore.h"

namespace vuz {

class VertexBufferObjectWithVAO : public Object, public VertexData, private VertexStore {
public:
    VertexBufferObjectWithVAO(bool isStatic, int32_t numVertices, const Ref<VertexAttributes> &attributes);
    // Draws from the caller's block, which dispose leaves alone.
    VertexBufferObjectWithVAO(bool isStatic, const Ref<ByteBuffer> &unmanagedBuffer,
                              const Ref<VertexAttributes> &attributes);

    int32_t getNumVertices() override { return heldRecords(); }
    int32_t getNumMaxVertices() override { return maxRecords(); }
    const VertexAttributes &getAttributes() override { return *attributes_; }
    FloatBuffer &getBuffer() override;
    void setVertices(std::span<const float> vertices, int32_t offset, int32_t count) override;
    void updateVertices(int32_t targetOffset, std::span<const float> vertices, int32_t sourceOffset,
                        int32_t count) override;
    void bind(ShaderProgram &shader) override { bind(shader, nullptr); }
    void bind(ShaderProgram &shader, std::span<const int32_t> locations) override { bind(shader, &locations); }
    void unbind(ShaderProgram &shader) override;
    void unbind(ShaderProgram &shader, std::span<const int32_t> locations) override;
    void invalidate() override;
    void dispose() override;

private:
    int32_t bufferHandle_;
    bool isStatic_;
    int32_t usage_;
    bool isDirty_ = false;
    bool isBound_ = false;
    int32_t vaoHandle_ = -1;
    // The locations the pointers recorded in the vertex array object were set for, one per attribute.
    std::vector<int32_t> cachedLocations_;

    void init(bool isStatic, const Ref<ByteBuffer> &block, const Ref<VertexAttributes> &attributes);
    void createVAO();
    void bind(ShaderProgram &shader, const std::span<const int32_t> *locations);
    void bindAttributes(ShaderProgram &shader, const std::span<const int32_t> *locations);
    void bindData();
    void bufferChanged();
};

} // namespace vuz
