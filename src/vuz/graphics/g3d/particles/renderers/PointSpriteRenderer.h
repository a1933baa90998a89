/*
 * Adds the channels a point-sprite batch reads and turns away batches of another kind; the
 * inherited update does the drawing, so allocation has to come before it.
 */
#pragma once
// Hands a controller's particles to a point-sprite batch.

#include "vuz/graphics/g3d/particles/renderers/ParticleControllerRenderer.h"

namespace vuz::particles {

class PointSpriteParticleBatch;

class PointSpriteRenderer : public ParticleControllerRenderer {
public:
    PointSpriteRenderer();
    explicit PointSpriteRenderer(const Ref<PointSpriteParticleBatch> &batch);
    void allocateChannels() override;
    Ref<ParticleControllerComponent> copy() override;
    bool isCompatible(const ParticleBatch *candidate) const override;
};

} // namespace vuz::particles
