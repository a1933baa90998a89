#pragma once
// The store of a mesh's vertices: native memory laid out by a vertex layout, a float view of it, and the
// means to point a shader's attribute inputs at it. Locations, when given, hold one shader location per
// attribute in layout order in place of the lookup by alias.

#include <cstdint>
#include <span>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/NumberBuffer.h"

namespace vuz {

class ShaderProgram;
class VertexAttributes;

class VertexData : public Disposable {
public:
    virtual int32_t getNumVertices() = 0;
    virtual int32_t getNumMaxVertices() = 0;
    virtual const VertexAttributes &getAttributes() = 0;
    // Replaces the contents with count floats from vertices[offset]; ranges outside the array or the store are
    // an index error and change nothing.
    virtual void setVertices(std::span<const float> vertices, int32_t offset, int32_t count) = 0;
    // Overwrites count floats from float targetOffset on; the number held stays.
    virtual void updateVertices(int32_t targetOffset, std::span<const float> vertices, int32_t sourceOffset,
                                int32_t count) = 0;
    // The float view; the buffer-object stores count it as written.
    virtual FloatBuffer &getBuffer() = 0;
    virtual void bind(ShaderProgram &shader) = 0;
    virtual void bind(ShaderProgram &shader, std::span<const int32_t> locations) = 0;
    virtual void unbind(ShaderProgram &shader) = 0;
    virtual void unbind(ShaderProgram &shader, std::span<const int32_t> locations) = 0;
    // Recreates the GL objects after a lost context.
    virtual void invalidate() = 0;
};

} // namespace vuz
