#pragma once
// The forces and rotation rates a dynamics influencer sums per particle: random jitter, a push from a
// centre, a push along or around a direction of two angles, 2D and 3D spin, and facing the push.
// Angles θ and φ are degrees: the direction is (cos θ sin φ, cos φ, sin θ sin φ).

#include "vuz/graphics/g3d/particles/ParallelArray.h"
#include "vuz/graphics/g3d/particles/influencers/Influencer.h"
#include "vuz/graphics/g3d/particles/values/ScaledNumericValue.h"

namespace vuz::particles {

class DynamicsModifier : public Influencer {
public:
    class FaceDirection;
    class Strength;
    class Angular;
    class BrownianAcceleration;
    class CentripetalAcceleration;
    class PolarAcceleration;
    class TangentialAcceleration;
    class Rotational2D;
    class Rotational3D;

    static inline Vector3 TMP_V1, TMP_V2, TMP_V3;
    static inline Quaternion TMP_Q;

    // World space instead of turning and moving with the controller.
    bool isGlobal = false;
    Ref<ParallelArray::FloatChannel> lifeChannel;

    DynamicsModifier() = default;
    explicit DynamicsModifier(const DynamicsModifier &other) : Influencer(), isGlobal(other.isGlobal) {}

    void allocateChannels() override;
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

// Turns each particle to face the acceleration summed so far this frame.
class DynamicsModifier::FaceDirection : public DynamicsModifier {
public:
    Ref<ParallelArray::FloatChannel> rotationChannel, accellerationChannel;
    FaceDirection() = default;
    explicit FaceDirection(const FaceDirection &other) : DynamicsModifier(other) {}
    void allocateChannels() override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override { return make<FaceDirection>(*this); }
};

// A strength per particle along its life.
class DynamicsModifier::Strength : public DynamicsModifier {
public:
    Ref<ParallelArray::FloatChannel> strengthChannel;
    Ref<ScaledNumericValue> strengthValue = make<ScaledNumericValue>();
    Strength() = default;
    explicit Strength(const Strength &other) : DynamicsModifier(other) { strengthValue->load(*other.strengthValue); }
    void allocateChannels() override;
    void activateParticles(int32_t startIndex, int32_t count) override;
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;

protected:
    float strengthAt(int32_t particle, float lifePercent) const;
};

// A strength and two angles per particle along its life.
class DynamicsModifier::Angular : public DynamicsModifier::Strength {
public:
    Ref<ParallelArray::FloatChannel> angularChannel;
    Ref<ScaledNumericValue> thetaValue = make<ScaledNumericValue>();
    Ref<ScaledNumericValue> phiValue = make<ScaledNumericValue>();
    Angular() = default;
    explicit Angular(const Angular &other) : Strength(other) {
        thetaValue->load(*other.thetaValue);
        phiValue->load(*other.phiValue);
    }
    void allocateChannels() override;
    void activateParticles(int32_t startIndex, int32_t count) override;
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;

protected:
    // d(θ, φ) of the particle at its life percent into out.
    Vector3 &directionAt(int32_t particle, float lifePercent, Vector3 &out) const;
};

class DynamicsModifier::BrownianAcceleration : public DynamicsModifier::Strength {
public:
    Ref<ParallelArray::FloatChannel> accelerationChannel;
    BrownianAcceleration() = default;
    explicit BrownianAcceleration(const BrownianAcceleration &other) : Strength(other) {}
    void allocateChannels() override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override { return make<BrownianAcceleration>(*this); }
};

class DynamicsModifier::CentripetalAcceleration : public DynamicsModifier::Strength {
public:
    Ref<ParallelArray::FloatChannel> accelerationChannel, positionChannel;
    CentripetalAcceleration() = default;
    explicit CentripetalAcceleration(const CentripetalAcceleration &other) : Strength(other) {}
    void allocateChannels() override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override { return make<CentripetalAcceleration>(*this); }
};

class DynamicsModifier::PolarAcceleration : public DynamicsModifier::Angular {
public:
    Ref<ParallelArray::FloatChannel> directionalVelocityChannel;
    PolarAcceleration() = default;
    explicit PolarAcceleration(const PolarAcceleration &other) : Angular(other) {}
    void allocateChannels() override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override { return make<PolarAcceleration>(*this); }
};

class DynamicsModifier::TangentialAcceleration : public DynamicsModifier::Angular {
public:
    Ref<ParallelArray::FloatChannel> directionalVelocityChannel, positionChannel;
    TangentialAcceleration() = default;
    explicit TangentialAcceleration(const TangentialAcceleration &other) : Angular(other) {}
    void allocateChannels() override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override { return make<TangentialAcceleration>(*this); }
};

class DynamicsModifier::Rotational2D : public DynamicsModifier::Strength {
public:
    Ref<ParallelArray::FloatChannel> rotationalVelocity2dChannel;
    Rotational2D() = default;
    explicit Rotational2D(const Rotational2D &other) : Strength(other) {}
    void allocateChannels() override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override { return make<Rotational2D>(*this); }
};

class DynamicsModifier::Rotational3D : public DynamicsModifier::Angular {
public:
    Ref<ParallelArray::FloatChannel> rotationChannel, rotationalForceChannel;
    Rotational3D() = default;
    explicit Rotational3D(const Rotational3D &other) : Angular(other) {}
    void allocateChannels() override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override { return make<Rotational3D>(*this); }
};

} // namespace vuz::particles
