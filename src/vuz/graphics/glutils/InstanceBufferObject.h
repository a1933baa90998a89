/*
 * Combines a client block of float records from VertexStore with one GL buffer handle. Data set
 * between draws is uploaded by bind, which also sets the attribute pointers and divisors, and
 * unbind turns the attributes off again. The overloads with and without explicit locations meet in
 * one private pair.
 */
#pragma once
// Per-instance records in a GL array buffer whose attributes advance once per instance; needs ES 3.0.

#include "vuz/graphics/glutils/InstanceData.h"
#include "vuz/graphics/glutils/VertexStore.h"

namespace vuz {

class InstanceBufferObject : public Object, public InstanceData, private VertexStore {
public:
    // Refused without an ES 3.0 interface in Vuz::gl30.
    InstanceBufferObject(bool isStatic, int32_t numInstances, const Ref<VertexAttributes> &attributes);

    const VertexAttributes &getAttributes() override { return *attributes_; }
    // Counted in whole records, while the offsets and counts of the data methods are in floats.
    int32_t getNumInstances() override { return heldRecords(); }
    int32_t getNumMaxInstances() override { return maxRecords(); }
    FloatBuffer &getBuffer() override;
    // As VertexBufferObject::setBuffer: refused while bound or for a block that is not a ByteBuffer.
    void setBuffer(const Ref<Buffer> &data, bool ownsBuffer, const Ref<VertexAttributes> &attributes);
    void setInstanceData(std::span<const float> data, int32_t offset, int32_t count) override;
    void setInstanceData(FloatBuffer &data, int32_t count) override;
    void updateInstanceData(int32_t targetOffset, std::span<const float> data, int32_t sourceOffset,
                            int32_t count) override;
    void updateInstanceData(int32_t targetOffset, FloatBuffer &data, int32_t sourceOffset, int32_t count) override;
    int32_t getUsage() const { return usage_; }
    // Throws while bound.
    void setUsage(int32_t usage);
    // A null pointer stands for no explicit locations, which keeps it distinct from an empty list.
    void bind(ShaderProgram &shader) override { bind(shader, nullptr); }
    void bind(ShaderProgram &shader, std::span<const int32_t> locations) override { bind(shader, &locations); }
    void unbind(ShaderProgram &shader) override { unbind(shader, nullptr); }
    void unbind(ShaderProgram &shader, std::span<const int32_t> locations) override { unbind(shader, &locations); }
    void invalidate() override;
    void dispose() override;

private:
    // 0 after dispose; replaced by invalidate.
    int32_t bufferHandle_ = 0;
    int32_t usage_ = 0;
    // Set by data writes, getBuffer and invalidate; cleared by an upload.
    bool isDirty_ = false;
    // True from bind to unbind, while writes go straight to GL.
    bool isBound_ = false;

    void bind(ShaderProgram &shader, const std::span<const int32_t> *locations);
    void unbind(ShaderProgram &shader, const std::span<const int32_t> *locations);
    void bufferChanged();
};

} // namespace vuz
