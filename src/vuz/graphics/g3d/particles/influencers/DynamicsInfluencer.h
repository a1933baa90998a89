#pragma once
// Moves and turns particles: clears the accumulators, lets each modifier add to them in list order, then
// integrates positions (Verlet steps) and rotations from the sums. What it integrates follows from the
// channels its modifiers created.

#include <initializer_list>

#include "vuz/graphics/g3d/particles/influencers/DynamicsModifier.h"

namespace vuz::particles {

class DynamicsInfluencer : public Influencer {
public:
    Array<Ref<DynamicsModifier>> velocities{true, 3};
    Ref<ParallelArray::FloatChannel> accellerationChannel, positionChannel, previousPositionChannel, rotationChannel,
        angularVelocityChannel;
    bool hasAcceleration = false, has2dAngularVelocity = false, has3dAngularVelocity = false;

    DynamicsInfluencer() = default;
    // Copies of the given modifiers.
    DynamicsInfluencer(std::initializer_list<Ref<DynamicsModifier>> modifiers);
    explicit DynamicsInfluencer(const DynamicsInfluencer &other);

    void allocateChannels() override;
    void set(ParticleController &particleController) override;
    void init() override;
    void activateParticles(int32_t startIndex, int32_t count) override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override { return make<DynamicsInfluencer>(*this); }
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

} // namespace vuz::particles
