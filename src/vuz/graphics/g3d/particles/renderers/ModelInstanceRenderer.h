#pragma once
// Places each particle's model instance at the particle, turned, scaled and tinted like it, then hands the
// instances to a model-instance batch.

#include "vuz/graphics/g3d/particles/renderers/ParticleControllerRenderer.h"

namespace vuz::particles {

class ModelInstanceParticleBatch;

class ModelInstanceRenderer : public ParticleControllerRenderer {
public:
    bool hasColor = false, hasRotation = false, hasScale = false;

    ModelInstanceRenderer();
    explicit ModelInstanceRenderer(const Ref<ModelInstanceParticleBatch> &batch);
    void allocateChannels() override;
    void init() override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override;
    bool isCompatible(const ParticleBatch *candidate) const override;
};

} // namespace vuz::particles
