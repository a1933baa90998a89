#pragma once
// The GL state the 3D shaders change (blending, depth test and range, depth writes, face culling), cached so
// that a request equal to the last one issues no GL call, and the texture binder shaders bind textures with.
// Use in frames: begin() before the first shader's begin, end() after the last shader's end.

#include <cstdint>
#include <memory>

#include "vuz/utils/Object.h"

namespace vuz {

class TextureBinder;

class RenderContext : public Object {
public:
    const std::shared_ptr<TextureBinder> textureBinder;
    bool blending = false;
    int32_t blendSFactor = 0;
    int32_t blendDFactor = 0;
    // 0: no depth test.
    int32_t depthFunc = 0;
    float depthRangeNear = 0;
    float depthRangeFar = 0;
    bool depthMask = false;
    // Culling is off for anything but GL_FRONT, GL_BACK and GL_FRONT_AND_BACK.
    int32_t cullFace = 0;

    // Makes no GL call.
    explicit RenderContext(std::shared_ptr<TextureBinder> textures);

    // Puts GL into the starting state (no depth test, depth writes, no blending, no culling) and records it.
    virtual void begin();
    // Undoes whatever differs from the starting state; the cache keeps describing the state before.
    virtual void end();
    virtual void setDepthMask(bool depthMask);
    virtual void setDepthTest(int32_t depthFunction) { setDepthTest(depthFunction, 0, 1); }
    virtual void setDepthTest(int32_t depthFunction, float depthRangeNear, float depthRangeFar);
    // Factors given while blending is off are neither sent nor kept.
    virtual void setBlending(bool enabled, int32_t sFactor, int32_t dFactor);
    virtual void setCullFace(int32_t face);
};

} // namespace vuz
