#pragma once
// Anything that yields renderables to draw: appends them to out, each obtained from the pool and filled; it
// never empties out. The caller gives the renderables back to the pool.

#include "vuz/utils/Array.h"

namespace vuz {

class Pool;
class Renderable;

class RenderableProvider {
public:
    virtual ~RenderableProvider() = default;
    virtual void getRenderables(Array<Ref<Renderable>> &out, Pool &pool) = 0;
};

} // namespace vuz
