#pragma once
// A 3D shader: prepared once by init(), then used in passes of begin, render for each renderable it accepts
// (canRender), end.

#include <cstdint>

#include "vuz/utils/Disposable.h"

namespace vuz {

class Camera;
class RenderContext;
class Renderable;

class Shader : public Disposable {
public:
    virtual void init() = 0;
    // 0 for shaders of the same rank.
    virtual int32_t compareTo(const Shader *other) const = 0;
    virtual bool canRender(const Renderable &renderable) = 0;
    virtual void begin(Camera &camera, RenderContext &context) = 0;
    virtual void render(Renderable &renderable) = 0;
    virtual void end() = 0;
};

} // namespace vuz
