#pragma once
// The immediate-mode renderer over a dynamic mesh, drawing with a given program or one it generates for
// its layout (position, then optional normal, packed colour and texture coordinate sets).

#include <string>
#include <vector>

#include "vuz/graphics/glutils/ImmediateModeRenderer.h"
#include "vuz/math/Matrix4.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Mesh;
class ShaderProgram;

class ImmediateModeRenderer20 final : public Object, public ImmediateModeRenderer {
public:
    // 5000 vertices and a generated program, owned by the renderer.
    ImmediateModeRenderer20(bool hasNormals, bool hasColors, int32_t numTexCoords)
        : ImmediateModeRenderer20(5000, hasNormals, hasColors, numTexCoords) {}
    ImmediateModeRenderer20(int32_t maxVertices, bool hasNormals, bool hasColors, int32_t numTexCoords);
    // The given program, not owned.
    ImmediateModeRenderer20(int32_t maxVertices, bool hasNormals, bool hasColors, int32_t numTexCoords,
                            const Ref<ShaderProgram> &shader);

    // Disposes an owned program, then uses the given one, not owned.
    void setShader(const Ref<ShaderProgram> &shader);
    const Ref<ShaderProgram> &getShader() const { return shader_; }

    void begin(const Matrix4 &projModelView, int32_t primitiveType) override;
    // Writing past the vertex array is an index error; nothing is written then.
    void color(const Color &color) override;
    void color(float r, float g, float b, float a) override;
    void color(float colorBits) override;
    void texCoord(float u, float v) override;
    void normal(float x, float y, float z) override;
    void vertex(float x, float y, float z) override;
    void flush() override;
    void end() override { flush(); }
    int32_t getNumVertices() override { return numVertices_; }
    int32_t getMaxVertices() override { return maxVertices_; }
    void dispose() override;

    // A program for the layout; a VuzRuntimeException "Error compiling shader: " + log when it fails.
    static Ref<ShaderProgram> createDefaultShader(bool hasNormals, bool hasColors, int32_t numTexCoords);
    static std::string createVertexShader(bool hasNormals, bool hasColors, int32_t numTexCoords);
    static std::string createFragmentShader(bool hasNormals, bool hasColors, int32_t numTexCoords);

private:
    int32_t primitiveType_ = 0;
    int32_t vertexIdx_ = 0;
    int32_t numSetTexCoords_ = 0;
    int32_t maxVertices_;
    int32_t numVertices_ = 0;
    Ref<Mesh> mesh_;
    Ref<ShaderProgram> shader_;
    bool ownsShader_ = false;
    int32_t numTexCoords_;
    int32_t vertexSize_;
    int32_t normalOffset_;
    int32_t colorOffset_;
    int32_t texCoordOffset_;
    Matrix4 projModelView_;
    std::vector<float> vertices_;
    std::vector<std::string> shaderUniformNames_;

    // The first of count floats at index at, after checking they lie in the vertex array.
    float *slot(int32_t at, int32_t count);
};

} // namespace vuz
