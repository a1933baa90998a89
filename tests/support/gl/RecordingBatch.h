#pragma once
// A batch that draws nothing and records what is asked of it: begin and end, the transform and projection
// matrices it is given, its colour, every blend function set ("blend 770 1"), flushes, and "draw" for every draw.
// Actors under test report their own draws with note(). Draws of a stretched region, of a texture rectangle or
// of vertices keep their numbers and the batch colour.

#include <string>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/math/Matrix4.h"

namespace vuz::test {

class RecordingBatch : public Object, public Batch {
public:
    // One call, with the transform matrix in force when it was made.
    struct Call {
        std::string what;
        Matrix4 transform;
        // x, y, width, height, then u, v, u2, v2 for a texture rectangle, or origin, scale and rotation; or
        // the vertices given.
        std::vector<float> args{};
        Color color{};
    };

    std::vector<Call> calls;
    int disposed = 0;

    // Lets a test actor record a draw of its own.
    void note(std::string what, std::vector<float> args = {}) {
        calls.push_back({std::move(what), transform_, std::move(args), color_});
    }
    // The draws only.
    std::vector<Call> draws() const;
    // The names of the calls, in order.
    std::vector<std::string> names() const;

    void begin() override;
    void end() override;
    void setColor(const Color &tint) override { color_.set(tint); }
    void setColor(float r, float g, float b, float a) override { color_.set(r, g, b, a); }
    Color &getColor() override { return color_; }
    void setPackedColor(float packedColor) override { packed_ = packedColor; }
    float getPackedColor() override { return packed_; }
    void draw(const Ref<Texture> &, float, float, float, float, float, float, float, float, float, int32_t, int32_t,
              int32_t, int32_t, bool, bool) override {
        note("draw");
    }
    void draw(const Ref<Texture> &, float, float, float, float, int32_t, int32_t, int32_t, int32_t, bool,
              bool) override {
        note("draw");
    }
    void draw(const Ref<Texture> &, float, float, int32_t, int32_t, int32_t, int32_t) override { note("draw"); }
    void draw(const Ref<Texture> &, float x, float y, float width, float height, float u, float v, float u2,
              float v2) override {
        note("draw", {x, y, width, height, u, v, u2, v2});
    }
    void draw(const Ref<Texture> &, float, float) override { note("draw"); }
    void draw(const Ref<Texture> &, float, float, float, float) override { note("draw"); }
    void draw(const Ref<Texture> &, std::span<const float> vertices, int32_t offset, int32_t count) override {
        note("draw", std::vector<float>(vertices.begin() + offset, vertices.begin() + offset + count));
    }
    void draw(const TextureRegion &, float, float) override { note("draw"); }
    void draw(const TextureRegion &, float x, float y, float width, float height) override {
        note("draw", {x, y, width, height});
    }
    void draw(const TextureRegion &, float x, float y, float originX, float originY, float width, float height,
              float scaleX, float scaleY, float rotation) override {
        note("draw", {x, y, width, height, originX, originY, scaleX, scaleY, rotation});
    }
    void draw(const TextureRegion &, float, float, float, float, float, float, float, float, float, bool) override {
        note("draw");
    }
    void draw(const TextureRegion &, float, float, const Affine2 &) override { note("draw"); }
    void flush() override { note("flush"); }
    void disableBlending() override { blending_ = false; }
    void enableBlending() override { blending_ = true; }
    void setBlendFunction(int32_t srcFunc, int32_t dstFunc) override {
        setBlendFunctionSeparate(srcFunc, dstFunc, srcFunc, dstFunc);
    }
    void setBlendFunctionSeparate(int32_t srcFuncColor, int32_t dstFuncColor, int32_t srcFuncAlpha,
                                  int32_t dstFuncAlpha) override;
    int32_t getBlendSrcFunc() override { return blend_[0]; }
    int32_t getBlendDstFunc() override { return blend_[1]; }
    int32_t getBlendSrcFuncAlpha() override { return blend_[2]; }
    int32_t getBlendDstFuncAlpha() override { return blend_[3]; }
    Matrix4 &getProjectionMatrix() override { return projection_; }
    Matrix4 &getTransformMatrix() override { return transform_; }
    void setProjectionMatrix(const Matrix4 &projection) override;
    void setTransformMatrix(const Matrix4 &transform) override;
    void setShader(const Ref<ShaderProgram> &) override {}
    Ref<ShaderProgram> getShader() override { return nullptr; }
    bool isBlendingEnabled() override { return blending_; }
    bool isDrawing() override { return drawing_; }
    void dispose() override { disposed++; }

private:
    Color color_{1, 1, 1, 1};
    float packed_ = 0;
    Matrix4 projection_;
    Matrix4 transform_;
    bool drawing_ = false;
    bool blending_ = true;
    int32_t blend_[4] = {770, 771, 770, 771};
};

} // namespace vuz::test
