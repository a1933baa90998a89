#pragma once
// A pool of renderables for the callers of RenderableProvider::getRenderables.

#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/utils/Pool.h"

namespace vuz {

class RenderablePool : public Pool {
public:
    using Pool::Pool;
    Ref<Object> newObject() override { return make<Renderable>(); }
};

} // namespace vuz
