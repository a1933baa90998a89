#pragma once
// Draws the nested controller of every particle; it uses no batch.

#include "vuz/graphics/g3d/particles/ParallelArray.h"
#include "vuz/graphics/g3d/particles/renderers/ParticleControllerRenderer.h"

namespace vuz::particles {

class ParticleControllerControllerRenderer : public ParticleControllerRenderer {
public:
    Ref<ParallelArray::ObjectChannel> controllerChannel;

    // "ParticleController channel not found, specify an influencer which will allocate it please."
    void init() override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override { return make<ParticleControllerControllerRenderer>(); }
    bool isCompatible(const ParticleBatch *) const override { return false; }
};

} // namespace vuz::particles
