/*
 * Holds the value curve, the target channel's descriptor and the channel references that
 * influencers such as the scale one build on. Copying carries over the curve and the descriptor
 * only; the channel references stay empty until the copy is given channels of its own.
 */
#pragma once
// One number per particle interpolated along its life into the first element of a channel.

#include "vuz/graphics/g3d/particles/ParallelArray.h"
#include "vuz/graphics/g3d/particles/influencers/Influencer.h"
#include "vuz/graphics/g3d/particles/values/ScaledNumericValue.h"

namespace vuz::particles {

class SimpleInfluencer : public Influencer {
public:
    Ref<ScaledNumericValue> value = make<ScaledNumericValue>();
    Ref<ParallelArray::FloatChannel> valueChannel, interpolationChannel, lifeChannel;
    ParallelArray::ChannelDescriptor valueChannelDescriptor{-1, ParallelArray::ElementType::Float, 1};

    SimpleInfluencer() { value->setHigh(1); }
    // Loads into the new object's own value rather than sharing the other's, so later edits to one
    // curve leave the other alone.
    explicit SimpleInfluencer(const SimpleInfluencer &other) : SimpleInfluencer() { set(other); }
    using Influencer::set;
    void set(const SimpleInfluencer &other) {
        value->load(*other.value);
        valueChannelDescriptor = other.valueChannelDescriptor;
    }

    void allocateChannels() override;
    void activateParticles(int32_t startIndex, int32_t count) override;
    void update() override;
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

} // namespace vuz::particles
