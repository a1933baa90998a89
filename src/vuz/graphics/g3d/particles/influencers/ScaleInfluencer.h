#pragma once
// The particles' size along their life, scaled by the controller's x scale at birth.

#include "vuz/graphics/g3d/particles/influencers/SimpleInfluencer.h"

namespace vuz::particles {

class ScaleInfluencer : public SimpleInfluencer {
public:
    ScaleInfluencer();
    explicit ScaleInfluencer(const ScaleInfluencer &other) : SimpleInfluencer(other) {}
    void activateParticles(int32_t startIndex, int32_t count) override;
    Ref<ParticleControllerComponent> copy() override { return make<ScaleInfluencer>(*this); }
};

} // namespace vuz::particles
