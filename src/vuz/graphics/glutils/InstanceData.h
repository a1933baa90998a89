#pragma once
// The store of per-instance attribute records for instanced drawing.

#include <cstdint>
#include <span>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/NumberBuffer.h"

namespace vuz {

class ShaderProgram;
class VertexAttributes;

class InstanceData : public Disposable {
public:
    virtual int32_t getNumInstances() = 0;
    virtual int32_t getNumMaxInstances() = 0;
    virtual const VertexAttributes &getAttributes() = 0;
    // Ranges outside the source or the store are an index error and change nothing.
    virtual void setInstanceData(std::span<const float> data, int32_t offset, int32_t count) = 0;
    virtual void updateInstanceData(int32_t targetOffset, std::span<const float> data, int32_t sourceOffset,
                                    int32_t count) = 0;
    // count floats from the source's position.
    virtual void setInstanceData(FloatBuffer &data, int32_t count) = 0;
    virtual void updateInstanceData(int32_t targetOffset, FloatBuffer &data, int32_t sourceOffset, int32_t count) = 0;
    virtual FloatBuffer &getBuffer() = 0;
    virtual void bind(ShaderProgram &shader) = 0;
    virtual void bind(ShaderProgram &shader, std::span<const int32_t> locations) = 0;
    virtual void unbind(ShaderProgram &shader) = 0;
    virtual void unbind(ShaderProgram &shader, std::span<const int32_t> locations) = 0;
    virtual void invalidate() = 0;
};

} // namespace vuz
