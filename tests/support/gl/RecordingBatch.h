#pragma once
// A batch that draws nothing and records what is asked of it: begin and end, the transform and projection
// matrices it is given, its colour, every blend function set ("blend 770 1"), flushes, and "draw" for every draw.
// Actors under test report their own draws with note().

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
    };

    std::vector<Call> calls;
    int disposed = 0;

    // Lets a test actor record a draw of its own.
    void note(std::string what) { calls.push_back({std::move(what), transform_}); }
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
    void draw(const Ref<Texture> &, float, float, float, float, float, float, float, float) override { note("draw"); }
    void draw(const Ref<Texture> &, float, float) override { note("draw"); }
    void draw(const Ref<Texture> &, float, float, float, float) override { note("draw"); }
    void draw(const Ref<Texture> &, std::span<const float>, int32_t, int32_t) override { note("draw"); }
    void draw(const TextureRegion &, float, float) override { note("draw"); }
    void draw(const TextureRegion &, float, float, float, float) override { note("draw"); }
    void draw(const TextureRegion &, float, float, float, float, float, float, float, float, float) override {
        note("draw");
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
