#pragma once
// Draws the model instance of every particle; it keeps render data even without particles.

#include "vuz/graphics/g3d/particles/batches/ParticleBatch.h"
#include "vuz/graphics/g3d/particles/renderers/ModelInstanceControllerRenderData.h"

namespace vuz::particles {

class ModelInstanceParticleBatch : public ParticleBatch {
public:
    Array<Ref<ModelInstanceControllerRenderData>> controllersRenderData{false, 5};
    int32_t bufferedParticlesCount = 0;

    void getRenderables(Array<Ref<Renderable>> &out, Pool &pool) override;
    virtual int32_t getBufferedCount() const { return bufferedParticlesCount; }
    void begin() override;
    void end() override {}
    void draw(const Ref<ParticleControllerRenderData> &data) override;
    void save(AssetManager &, ResourceData &) override {}
    void load(AssetManager &, ResourceData &) override {}
};

} // namespace vuz::particles
