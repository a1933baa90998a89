#pragma once
// The Batch: collects textured quads in one preallocated vertex array and draws each run of quads that share
// a texture and render state with one indexed GL draw.

#include <cstdint>
#include <string>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/math/Matrix4.h"

namespace vuz {

class SpriteBatch : public Object, public Batch {
public:
    // Vertex storage of new batches without GL ES 3; VertexArray at first.
    static inline Mesh::VertexDataType defaultVertexDataType = Mesh::VertexDataType::VertexArray;

    // Flushes since the last begin, since construction, and the most quads one flush has sent.
    int32_t renderCalls = 0;
    int32_t totalRenderCalls = 0;
    int32_t maxSpritesInBatch = 0;

    // Construction: room for size quads (at most 8191), with the given shader or the built-in one.
    SpriteBatch();
    explicit SpriteBatch(int32_t size);
    SpriteBatch(int32_t size, const Ref<ShaderProgram> &shader);
    ~SpriteBatch() override;

    // The built-in shader; "Error compiling shader: " + log when it does not compile.
    static Ref<ShaderProgram> createDefaultShader();

    void begin() override;
    void end() override;

    void setColor(const Color &tint) override;
    void setColor(float r, float g, float b, float a) override;
    Color &getColor() override { return color_; }
    void setPackedColor(float packedColor) override;
    float getPackedColor() override { return colorPacked_; }

    void draw(const Ref<Texture> &texture, float x, float y, float originX, float originY, float width, float height,
              float scaleX, float scaleY, float rotation, int32_t srcX, int32_t srcY, int32_t srcWidth,
              int32_t srcHeight, bool flipX, bool flipY) override;
    void draw(const Ref<Texture> &texture, float x, float y, float width, float height, int32_t srcX, int32_t srcY,
              int32_t srcWidth, int32_t srcHeight, bool flipX, bool flipY) override;
    void draw(const Ref<Texture> &texture, float x, float y, int32_t srcX, int32_t srcY, int32_t srcWidth,
              int32_t srcHeight) override;
    void draw(const Ref<Texture> &texture, float x, float y, float width, float height, float u, float v, float u2,
              float v2) override;
    void draw(const Ref<Texture> &texture, float x, float y) override;
    void draw(const Ref<Texture> &texture, float x, float y, float width, float height) override;
    void draw(const Ref<Texture> &texture, std::span<const float> spriteVertices, int32_t offset,
              int32_t count) override;
    void draw(const TextureRegion &region, float x, float y) override;
    void draw(const TextureRegion &region, float x, float y, float width, float height) override;
    void draw(const TextureRegion &region, float x, float y, float originX, float originY, float width, float height,
              float scaleX, float scaleY, float rotation) override;
    void draw(const TextureRegion &region, float x, float y, float originX, float originY, float width, float height,
              float scaleX, float scaleY, float rotation, bool clockwise) override;
    void draw(const TextureRegion &region, float width, float height, const Affine2 &transform) override;

    void flush() override;
    void disableBlending() override;
    void enableBlending() override;
    void setBlendFunction(int32_t srcFunc, int32_t dstFunc) override;
    void setBlendFunctionSeparate(int32_t srcFuncColor, int32_t dstFuncColor, int32_t srcFuncAlpha,
                                  int32_t dstFuncAlpha) override;
    int32_t getBlendSrcFunc() override { return blendSrcFunc_; }
    int32_t getBlendDstFunc() override { return blendDstFunc_; }
    int32_t getBlendSrcFuncAlpha() override { return blendSrcFuncAlpha_; }
    int32_t getBlendDstFuncAlpha() override { return blendDstFuncAlpha_; }
    void dispose() override;

    Matrix4 &getProjectionMatrix() override { return projectionMatrix_; }
    Matrix4 &getTransformMatrix() override { return transformMatrix_; }
    void setProjectionMatrix(const Matrix4 &projection) override;
    void setTransformMatrix(const Matrix4 &transform) override;
    void setShader(const Ref<ShaderProgram> &shader) override;
    Ref<ShaderProgram> getShader() override { return customShader_ ? customShader_ : shader_; }
    bool isBlendingEnabled() override { return !blendingDisabled_; }
    bool isDrawing() override { return drawing_; }

protected:
    // Projection x transform into the shader in effect, with the texture on unit 0.
    virtual void setupMatrices();
    // Flushes, then takes the texture as the pending quads' texture.
    virtual void switchTexture(const Ref<Texture> &texture);

private:
    // The first steps of every single-quad draw: the state check and the texture or room; returns the slot.
    float *prepareQuad(const Ref<Texture> &texture);
    void checkDrawing() const;
    // Writes a quad from its four corners and its coordinates in vertex order.
    static void putQuad(float *quad, float packed, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                        float y4, float u1, float v1, float u2, float v2, float u3, float v3, float u4, float v4);
    void drawTransformed(const Ref<Texture> &texture, float x, float y, float originX, float originY, float width,
                         float height, float scaleX, float scaleY, float rotation, float u1, float v1, float u2,
                         float v2, float u3, float v3, float u4, float v4);

    Ref<Mesh> mesh_;
    std::vector<float> vertices_;
    int32_t idx_ = 0;
    Ref<Texture> lastTexture_;
    float invTexWidth_ = 0, invTexHeight_ = 0;
    bool drawing_ = false;
    Matrix4 transformMatrix_;
    Matrix4 projectionMatrix_;
    Matrix4 combinedMatrix_;
    bool blendingDisabled_ = false;
    int32_t blendSrcFunc_ = 770, blendDstFunc_ = 771;
    int32_t blendSrcFuncAlpha_ = 770, blendDstFuncAlpha_ = 771;
    Ref<ShaderProgram> shader_;
    Ref<ShaderProgram> customShader_;
    bool ownsShader_ = false;
    Color color_{1, 1, 1, 1};
    float colorPacked_;
    bool disposed_ = false;
};

} // namespace vuz
