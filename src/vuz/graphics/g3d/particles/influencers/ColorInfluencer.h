#pragma once
// Gives particles their colour: a random one at birth, or a gradient and an alpha curve along their life.

#include "vuz/graphics/g3d/particles/ParallelArray.h"
#include "vuz/graphics/g3d/particles/influencers/Influencer.h"
#include "vuz/graphics/g3d/particles/values/GradientColorValue.h"
#include "vuz/graphics/g3d/particles/values/ScaledNumericValue.h"

namespace vuz::particles {

class ColorInfluencer : public Influencer {
public:
    class Random;
    class Single;

    Ref<ParallelArray::FloatChannel> colorChannel;

    void allocateChannels() override;
};

// Red, green, blue and alpha drawn at birth, in that order.
class ColorInfluencer::Random : public ColorInfluencer {
public:
    void activateParticles(int32_t startIndex, int32_t count) override;
    Ref<ParticleControllerComponent> copy() override { return make<Random>(); }
};

// The gradient and the alpha curve at each particle's life percent.
class ColorInfluencer::Single : public ColorInfluencer {
public:
    Ref<ParallelArray::FloatChannel> alphaInterpolationChannel;
    Ref<ParallelArray::FloatChannel> lifeChannel;
    Ref<ScaledNumericValue> alphaValue = make<ScaledNumericValue>();
    Ref<GradientColorValue> colorValue = make<GradientColorValue>();

    Single() { alphaValue->setHigh(1); }
    explicit Single(const Single &other) : Single() { set(other); }
    void set(const Single &other) {
        colorValue->load(*other.colorValue);
        alphaValue->load(*other.alphaValue);
    }
    using ColorInfluencer::set;

    void allocateChannels() override;
    void activateParticles(int32_t startIndex, int32_t count) override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override { return make<Single>(*this); }
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

} // namespace vuz::particles
