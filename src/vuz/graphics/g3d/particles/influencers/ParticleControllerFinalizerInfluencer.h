#pragma once
// Moves each nested controller to its particle and updates it; it belongs at the end of the list.

#include "vuz/graphics/g3d/particles/ParallelArray.h"
#include "vuz/graphics/g3d/particles/influencers/Influencer.h"

namespace vuz::particles {

class ParticleControllerFinalizerInfluencer : public Influencer {
public:
    Ref<ParallelArray::FloatChannel> positionChannel, scaleChannel, rotationChannel;
    Ref<ParallelArray::ObjectChannel> controllerChannel;
    bool hasScale = false, hasRotation = false;

    void allocateChannels() override;
    // "ParticleController channel not found, specify an influencer which will allocate it please."
    void init() override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override { return make<ParticleControllerFinalizerInfluencer>(); }
};

} // namespace vuz::particles
