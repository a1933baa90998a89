#pragma once
// Turns the particles of many controllers into renderables for one frame: begin, draw the render data of
// each controller, end; then getRenderables. Batches record their textures when an effect is saved.

#include "vuz/graphics/g3d/RenderableProvider.h"
#include "vuz/graphics/g3d/particles/ResourceData.h"
#include "vuz/utils/Disposable.h"

namespace vuz::particles {

class ParticleControllerRenderData;

class ParticleBatch : public Object, public RenderableProvider, public ResourceData::Configurable, public Disposable {
public:
    virtual void begin() = 0;
    // Render data of the batch's own kind.
    virtual void draw(const Ref<ParticleControllerRenderData> &renderData) = 0;
    virtual void end() = 0;
    // Releases the batch's meshes and shaders.
    void dispose() override {}
};

} // namespace vuz::particles
