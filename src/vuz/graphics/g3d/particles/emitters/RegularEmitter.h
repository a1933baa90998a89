#pragma once
// The emitter: after an optional delay, a cycle of a sampled duration during which particles are born at a
// rate per second, each with a sampled life in milliseconds; particles age every frame and die at zero.

#include "vuz/graphics/g3d/particles/ParallelArray.h"
#include "vuz/graphics/g3d/particles/emitters/Emitter.h"
#include "vuz/graphics/g3d/particles/values/ScaledNumericValue.h"

namespace vuz::particles {

class RegularEmitter : public Emitter {
public:
    enum class EmissionMode { Enabled, EnabledUntilCycleEnd, Disabled };

    Ref<RangedNumericValue> delayValue = make<RangedNumericValue>();
    Ref<RangedNumericValue> durationValue = make<RangedNumericValue>();
    Ref<ScaledNumericValue> lifeOffsetValue = make<ScaledNumericValue>();
    Ref<ScaledNumericValue> lifeValue = make<ScaledNumericValue>();
    Ref<ScaledNumericValue> emissionValue = make<ScaledNumericValue>();
    int32_t emission = 0, emissionDiff = 0, emissionDelta = 0;
    int32_t lifeOffset = 0, lifeOffsetDiff = 0;
    int32_t life = 0, lifeDiff = 0;
    float duration = 0, delay = 0, durationTimer = 0, delayTimer = 0;
    bool continuous = true;
    EmissionMode emissionMode = EmissionMode::Enabled;
    Ref<ParallelArray::FloatChannel> lifeChannel;

    RegularEmitter();
    explicit RegularEmitter(const RegularEmitter &other);

    void allocateChannels() override;
    void init() override;
    void start() override;
    void activateParticles(int32_t startIndex, int32_t count) override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override;
    bool isComplete() const override;
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;

    virtual ScaledNumericValue &getLife() { return *lifeValue; }
    virtual ScaledNumericValue &getEmission() { return *emissionValue; }
    virtual RangedNumericValue &getDuration() { return *durationValue; }
    virtual RangedNumericValue &getDelay() { return *delayValue; }
    virtual ScaledNumericValue &getLifeOffset() { return *lifeOffsetValue; }
    virtual bool isContinuous() const { return continuous; }
    virtual void setContinuous(bool value) { continuous = value; }
    virtual EmissionMode getEmissionMode() const { return emissionMode; }
    virtual void setEmissionMode(EmissionMode mode) { emissionMode = mode; }
    virtual float getPercentComplete() const;
    using Emitter::set;
    virtual void set(const RegularEmitter &other);
    // Activates up to n particles after the live ones, bounded by the maximum.
    void addParticles(int32_t n);
};

} // namespace vuz::particles
