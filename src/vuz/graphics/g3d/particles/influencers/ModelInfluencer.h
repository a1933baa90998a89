#pragma once
// Gives every particle a model instance: one per slot made once (Single), or taken from a pool at birth and
// returned at death (Random). The models are recorded as assets of the effect, never in its JSON.

#include <initializer_list>

#include "vuz/graphics/g3d/particles/ParallelArray.h"
#include "vuz/graphics/g3d/particles/influencers/Influencer.h"
#include "vuz/utils/Pool.h"

namespace vuz {
class Model;
}

namespace vuz::particles {

class ModelInfluencer : public Influencer {
public:
    class Single;
    class Random;

    Array<Ref<Model>> models{true, 1};
    Ref<ParallelArray::ObjectChannel> modelChannel;

    ModelInfluencer() = default;
    ModelInfluencer(std::initializer_list<Ref<Model>> list);
    explicit ModelInfluencer(const ModelInfluencer &other);

    void allocateChannels() override;
    // One anonymous entry with every model; a model the asset manager does not know is refused.
    void save(AssetManager &manager, ResourceData &data) override;
    // "Model is null" when the asset manager yields none.
    void load(AssetManager &manager, ResourceData &data) override;
};

class ModelInfluencer::Single : public ModelInfluencer {
public:
    using ModelInfluencer::ModelInfluencer;
    Single() = default;
    explicit Single(const Single &other) : ModelInfluencer(other) {}
    // An instance of the first model in every slot; "Array is empty." without one.
    void init() override;
    Ref<ParticleControllerComponent> copy() override { return make<Single>(*this); }
};

class ModelInfluencer::Random : public ModelInfluencer {
public:
    // Makes instances of models picked at random.
    class ModelInstancePool : public Pool {
    public:
        explicit ModelInstancePool(Random &owner) : owner_(&owner) {}
        Ref<Object> newObject() override;

    private:
        Random *owner_;
    };

    ModelInstancePool pool{*this};

    using ModelInfluencer::ModelInfluencer;
    Random() = default;
    explicit Random(const Random &other) : ModelInfluencer(other) {}
    // An empty model list is refused here rather than at the first birth.
    void init() override;
    void activateParticles(int32_t startIndex, int32_t count) override;
    void killParticles(int32_t startIndex, int32_t count) override;
    Ref<ParticleControllerComponent> copy() override { return make<Random>(*this); }
};

} // namespace vuz::particles
