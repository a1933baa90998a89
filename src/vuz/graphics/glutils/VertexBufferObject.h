#pragma once
// Vertices in a GL array buffer, filled whole with glBufferData at the next bind after any change (at once
// while bound).

#include "vuz/graphics/glutils/VertexData.h"
#include "vuz/graphics/glutils/VertexStore.h"

namespace vuz {

class VertexBufferObject : public Object, public VertexData, private VertexStore {
public:
    VertexBufferObject(bool isStatic, int32_t numVertices, const Ref<VertexAttributes> &attributes);
    // Adopts the caller's block; ownsBuffer says whether dispose frees it.
    VertexBufferObject(int32_t usage, const Ref<ByteBuffer> &data, bool ownsBuffer,
                       const Ref<VertexAttributes> &attributes);

    int32_t getNumVertices() override { return heldRecords(); }
    int32_t getNumMaxVertices() override { return maxRecords(); }
    const VertexAttributes &getAttributes() override { return *attributes_; }
    FloatBuffer &getBuffer() override;
    // Replaces the block and the layout; refused while bound or for a block that is not a ByteBuffer, and
    // then nothing changes.
    void setBuffer(const Ref<Buffer> &data, bool ownsBuffer, const Ref<VertexAttributes> &attributes);
    void setVertices(std::span<const float> vertices, int32_t offset, int32_t count) override;
    void updateVertices(int32_t targetOffset, std::span<const float> vertices, int32_t sourceOffset,
                        int32_t count) override;
    int32_t getUsage() const { return usage_; }
    void setUsage(int32_t usage);
    void bind(ShaderProgram &shader) override { bind(shader, nullptr); }
    void bind(ShaderProgram &shader, std::span<const int32_t> locations) override { bind(shader, &locations); }
    void unbind(ShaderProgram &shader) override { unbind(shader, nullptr); }
    void unbind(ShaderProgram &shader, std::span<const int32_t> locations) override { unbind(shader, &locations); }
    void invalidate() override;
    void dispose() override;

private:
    int32_t bufferHandle_;
    int32_t usage_ = 0;
    bool isDirty_ = false;
    bool isBound_ = false;

    void bind(ShaderProgram &shader, const std::span<const int32_t> *locations);
    void unbind(ShaderProgram &shader, const std::span<const int32_t> *locations);
    void bufferChanged();
};

} // namespace vuz
