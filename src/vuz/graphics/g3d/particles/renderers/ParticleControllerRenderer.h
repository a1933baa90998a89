#pragma once
// The last component of a controller: it adds the channels its batch reads, keeps the render-data record
// naming them, and hands the record to the batch each time the controller draws.

#include "vuz/graphics/g3d/particles/ParticleControllerComponent.h"
#include "vuz/graphics/g3d/particles/batches/ParticleBatch.h"
#include "vuz/graphics/g3d/particles/renderers/ParticleControllerRenderData.h"

namespace vuz::particles {

class ParticleControllerRenderer : public ParticleControllerComponent {
public:
    Ref<ParticleBatch> batch;
    Ref<ParticleControllerRenderData> renderData;

    ParticleControllerRenderer() = default;
    explicit ParticleControllerRenderer(Ref<ParticleControllerRenderData> data) : renderData(std::move(data)) {}

    // Hands the record to the batch; a renderer that accepted no batch refuses to draw.
    void update() override;
    void set(ParticleController &particleController) override;
    // Accepts a compatible batch; otherwise refuses it and keeps the one it had.
    virtual bool setBatch(const Ref<ParticleBatch> &candidate) {
        if (!isCompatible(candidate.get())) return false;
        batch = candidate;
        return true;
    }
    virtual bool isCompatible(const ParticleBatch *candidate) const = 0;
};

} // namespace vuz::particles
