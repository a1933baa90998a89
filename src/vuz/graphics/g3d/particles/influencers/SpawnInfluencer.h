#pragma once
// Places each new particle at a point of its spawn shape, transformed by the controller, and turns it like
// the controller.

#include "vuz/graphics/g3d/particles/ParallelArray.h"
#include "vuz/graphics/g3d/particles/influencers/Influencer.h"
#include "vuz/graphics/g3d/particles/values/SpawnShapeValue.h"

namespace vuz::particles {

class SpawnInfluencer : public Influencer {
public:
    Ref<SpawnShapeValue> spawnShapeValue;
    Ref<ParallelArray::FloatChannel> positionChannel, rotationChannel;

    // A point shape.
    SpawnInfluencer();
    explicit SpawnInfluencer(Ref<SpawnShapeValue> shape) : spawnShapeValue(std::move(shape)) {}
    explicit SpawnInfluencer(const SpawnInfluencer &other);

    void init() override;
    void allocateChannels() override;
    void start() override;
    void activateParticles(int32_t startIndex, int32_t count) override;
    Ref<ParticleControllerComponent> copy() override { return make<SpawnInfluencer>(*this); }
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
    void save(AssetManager &manager, ResourceData &data) override;
    void load(AssetManager &manager, ResourceData &data) override;
};

} // namespace vuz::particles
