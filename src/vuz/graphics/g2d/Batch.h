#pragma once
// The one interface through which everything 2D is drawn: textured quads from textures, regions and ready
// vertex arrays, tinted by the batch colour, under a projection and a transform matrix, between begin and
// end. A quad is four vertices of five floats (x, y, packed colour, u, v): bottom-left, top-left, top-right,
// bottom-right.

#include <cstdint>
#include <span>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Affine2;
class Color;
class Matrix4;
class ShaderProgram;
class Texture;
class TextureRegion;

class Batch : public Disposable {
public:
    // Offsets of each value inside a quad's 20 floats.
    static constexpr int32_t X1 = 0, Y1 = 1, C1 = 2, U1 = 3, V1 = 4;
    static constexpr int32_t X2 = 5, Y2 = 6, C2 = 7, U2 = 8, V2 = 9;
    static constexpr int32_t X3 = 10, Y3 = 11, C3 = 12, U3 = 13, V3 = 14;
    static constexpr int32_t X4 = 15, Y4 = 16, C4 = 17, U4 = 18, V4 = 19;

    // Drawing happens between begin and end.
    virtual void begin() = 0;
    virtual void end() = 0;

    // The tint of the following draws; a change never flushes.
    virtual void setColor(const Color &tint) = 0;
    virtual void setColor(float r, float g, float b, float a) = 0;
    // The batch's own colour; changing it in place does not change the packed colour.
    virtual Color &getColor() = 0;
    virtual void setPackedColor(float packedColor) = 0;
    virtual float getPackedColor() = 0;

    // Textures: source rectangles in texels with y counted downward from the top row.
    virtual void draw(const Ref<Texture> &texture, float x, float y, float originX, float originY, float width,
                      float height, float scaleX, float scaleY, float rotation, int32_t srcX, int32_t srcY,
                      int32_t srcWidth, int32_t srcHeight, bool flipX, bool flipY) = 0;
    virtual void draw(const Ref<Texture> &texture, float x, float y, float width, float height, int32_t srcX,
                      int32_t srcY, int32_t srcWidth, int32_t srcHeight, bool flipX, bool flipY) = 0;
    virtual void draw(const Ref<Texture> &texture, float x, float y, int32_t srcX, int32_t srcY, int32_t srcWidth,
                      int32_t srcHeight) = 0;
    virtual void draw(const Ref<Texture> &texture, float x, float y, float width, float height, float u, float v,
                      float u2, float v2) = 0;
    virtual void draw(const Ref<Texture> &texture, float x, float y) = 0;
    virtual void draw(const Ref<Texture> &texture, float x, float y, float width, float height) = 0;
    // Copies count ready vertex floats from offset on, colours included.
    virtual void draw(const Ref<Texture> &texture, std::span<const float> spriteVertices, int32_t offset,
                      int32_t count) = 0;

    // Regions
    virtual void draw(const TextureRegion &region, float x, float y) = 0;
    virtual void draw(const TextureRegion &region, float x, float y, float width, float height) = 0;
    virtual void draw(const TextureRegion &region, float x, float y, float originX, float originY, float width,
                      float height, float scaleX, float scaleY, float rotation) = 0;
    virtual void draw(const TextureRegion &region, float x, float y, float originX, float originY, float width,
                      float height, float scaleX, float scaleY, float rotation, bool clockwise) = 0;
    virtual void draw(const TextureRegion &region, float width, float height, const Affine2 &transform) = 0;

    // Render state
    // Draws what is queued now, so a following state change applies only to later drawing.
    virtual void flush() = 0;
    virtual void disableBlending() = 0;
    virtual void enableBlending() = 0;
    virtual void setBlendFunction(int32_t srcFunc, int32_t dstFunc) = 0;
    virtual void setBlendFunctionSeparate(int32_t srcFuncColor, int32_t dstFuncColor, int32_t srcFuncAlpha,
                                          int32_t dstFuncAlpha) = 0;
    virtual int32_t getBlendSrcFunc() = 0;
    virtual int32_t getBlendDstFunc() = 0;
    virtual int32_t getBlendSrcFuncAlpha() = 0;
    virtual int32_t getBlendDstFuncAlpha() = 0;

    // Matrices and shader. The getters return the batch's own matrices; a change made in place reaches the
    // shader only through the setters or the next begin.
    virtual Matrix4 &getProjectionMatrix() = 0;
    virtual Matrix4 &getTransformMatrix() = 0;
    // While drawing, first flushes the quads drawn so far.
    virtual void setProjectionMatrix(const Matrix4 &projection) = 0;
    virtual void setTransformMatrix(const Matrix4 &transform) = 0;
    // A shader that takes the place of the batch's own while set; null goes back to it.
    virtual void setShader(const Ref<ShaderProgram> &shader) = 0;
    virtual Ref<ShaderProgram> getShader() = 0;
    virtual bool isBlendingEnabled() = 0;
    virtual bool isDrawing() = 0;
};

} // namespace vuz
