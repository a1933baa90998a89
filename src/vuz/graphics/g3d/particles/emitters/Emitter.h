#pragma once
// The component that decides how many particles a controller holds and for how long; its maximum count is
// the capacity of the controller's particle store.

#include "vuz/graphics/g3d/particles/ParticleControllerComponent.h"

namespace vuz::particles {

class Emitter : public ParticleControllerComponent {
public:
    // The largest particle count an effect file may ask for, and that a controller allocates: every real
    // effect stays far below it, and a store past it would exhaust memory. An application whose effects need
    // more raises it before loading them.
    static inline int32_t maxParticleCountLimit = 100000;

    int32_t minParticleCount = 0;
    int32_t maxParticleCount = 4;
    // The elapsed fraction of the current cycle; it may pass 1 by the last frame's share.
    float percent = 0;

    Emitter() = default;

    // Drop every particle at once, without telling the components.
    void init() override;
    void end() override;
    virtual bool isComplete() const { return percent >= 1.0f; }
    virtual int32_t getMinParticleCount() const { return minParticleCount; }
    virtual void setMinParticleCount(int32_t count) { minParticleCount = count; }
    virtual int32_t getMaxParticleCount() const { return maxParticleCount; }
    virtual void setMaxParticleCount(int32_t count) { maxParticleCount = count; }
    virtual void setParticleCount(int32_t min, int32_t max) {
        setMinParticleCount(min);
        setMaxParticleCount(max);
    }
    using ParticleControllerComponent::set;
    virtual void set(const Emitter &other) {
        minParticleCount = other.minParticleCount;
        maxParticleCount = other.maxParticleCount;
    }
    // Raises an engine error when a count is negative or above maxParticleCountLimit.
    void checkParticleCounts() const;
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

} // namespace vuz::particles
