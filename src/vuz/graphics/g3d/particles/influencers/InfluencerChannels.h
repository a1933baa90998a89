#pragma once
// Internal to the influencers: the channel steps they share.

#include "vuz/graphics/g3d/particles/ParticleChannels.h"
#include "vuz/graphics/g3d/particles/ParticleController.h"

namespace vuz::particles::influencer_detail {

// A private interpolation channel: the shared descriptor takes a fresh id first.
inline Ref<ParallelArray::FloatChannel> privateChannel(ParticleController &controller,
                                                       ParallelArray::ChannelDescriptor &descriptor) {
    descriptor.id = controller.particleChannels.newId();
    return controller.particles->addChannel<ParallelArray::FloatChannel>(descriptor);
}

// How far through its life the particle is, from the life channel.
inline float lifePercent(const ParallelArray::FloatChannel &life, int32_t particle) {
    return life.data[static_cast<size_t>(particle) * static_cast<size_t>(life.strideSize) +
                     ParticleChannels::LifePercentOffset];
}

} // namespace vuz::particles::influencer_detail
