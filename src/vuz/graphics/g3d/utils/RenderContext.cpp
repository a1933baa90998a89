/*
 * Records the depth, blending and culling state it has sent to GL, so that the setters can skip
 * calls that would change nothing. begin forces both GL and the record to a known baseline, the
 * setters move away from it, and end switches off what is still on. The comparisons do not notice
 * state changed directly through GL in between.
 */
#include "vuz/graphics/g3d/utils/RenderContext.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/g3d/utils/TextureBinder.h"

namespace vuz {

RenderContext::RenderContext(std::shared_ptr<TextureBinder> textures) : textureBinder(std::move(textures)) {}

void RenderContext::begin() {
    GL20 &gl = *Vuz::gl;
    gl.glDisable(GL20::GL_DEPTH_TEST);
    depthFunc = 0;
    gl.glDepthMask(true);
    depthMask = true;
    gl.glDisable(GL20::GL_BLEND);
    blending = false;
    gl.glDisable(GL20::GL_CULL_FACE);
    // Zeroed factors differ from any nonzero pair, so the first setBlending that enables blending
    // with one sends it.
    cullFace = blendSFactor = blendDFactor = 0;
    textureBinder->begin();
}

void RenderContext::end() {
    GL20 &gl = *Vuz::gl;
    if (depthFunc != 0) gl.glDisable(GL20::GL_DEPTH_TEST);
    if (!depthMask) gl.glDepthMask(true);
    if (blending) gl.glDisable(GL20::GL_BLEND);
    if (cullFace > 0) gl.glDisable(GL20::GL_CULL_FACE);
    textureBinder->end();
}

void RenderContext::setDepthMask(bool value) {
    if (depthMask != value) Vuz::gl->glDepthMask(depthMask = value);
}

void RenderContext::setDepthTest(int32_t depthFunction, float depthRangeNear, float depthRangeFar) {
    GL20 &gl = *Vuz::gl;
    const bool wasEnabled = depthFunc != 0;
    const bool enabled = depthFunction != 0;
    if (depthFunc != depthFunction) {
        depthFunc = depthFunction;
        if (enabled) {
            gl.glEnable(GL20::GL_DEPTH_TEST);
            gl.glDepthFunc(depthFunction);
        } else {
            gl.glDisable(GL20::GL_DEPTH_TEST);
        }
    }
    if (enabled) {
        // begin leaves the recorded range as it was, so a match proves nothing while the test was
        // off; switching it on always sends the range.
        if (!wasEnabled || this->depthRangeNear != depthRangeNear || this->depthRangeFar != depthRangeFar) {
            this->depthRangeNear = depthRangeNear;
            this->depthRangeFar = depthRangeFar;
            gl.glDepthRangef(depthRangeNear, depthRangeFar);
        }
    }
}

void RenderContext::setBlending(bool enabled, int32_t sFactor, int32_t dFactor) {
    GL20 &gl = *Vuz::gl;
    if (enabled != blending) {
        blending = enabled;
        if (enabled)
            gl.glEnable(GL20::GL_BLEND);
        else
            gl.glDisable(GL20::GL_BLEND);
    }
    // Disabling leaves the recorded factors alone, so enabling again with the same pair needs no
    // glBlendFunc.
    if (enabled && (blendSFactor != sFactor || blendDFactor != dFactor)) {
        gl.glBlendFunc(sFactor, dFactor);
        blendSFactor = sFactor;
        blendDFactor = dFactor;
    }
}

void RenderContext::setCullFace(int32_t face) {
    if (face == cullFace) return;
    cullFace = face;
    GL20 &gl = *Vuz::gl;
    // Any other value, such as 0, switches culling off but is still recorded, so repeating it
    // returns early.
    if (face == GL20::GL_FRONT || face == GL20::GL_BACK || face == GL20::GL_FRONT_AND_BACK) {
        gl.glEnable(GL20::GL_CULL_FACE);
        gl.glCullFace(face);
    } else {
        gl.glDisable(GL20::GL_CULL_FACE);
    }
}

} // namespace vuz
