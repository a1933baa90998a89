/*
 * Adds the channels a billboard batch reads and accepts no other kind of batch; drawing itself is
 * the inherited update, which needs those channels allocated first.
 */
#pragma once
// Hands a controller's particles to a billboard batch.

#include "vuz/graphics/g3d/particles/renderers/ParticleControllerRenderer.h"

namespace vuz::particles {

class BillboardParticleBatch;

class BillboardRenderer : public ParticleControllerRenderer {
public:
    BillboardRenderer();
    explicit BillboardRenderer(const Ref<BillboardParticleBatch> &batch);
    void allocateChannels() override;
    Ref<ParticleControllerComponent> copy() override;
    bool isCompatible(const ParticleBatch *candidate) const override;
};

} // namespace vuz::particles
