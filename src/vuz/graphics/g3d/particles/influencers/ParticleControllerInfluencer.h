#pragma once
// Gives every particle a whole nested controller, a copy of a template: one per slot made at init (Single), or
// taken from a pool filled at init (Random). The templates are controllers of other loaded effects, recorded
// as assets of the effect.

#include <initializer_list>

#include "vuz/graphics/g3d/particles/ParallelArray.h"
#include "vuz/graphics/g3d/particles/influencers/Influencer.h"
#include "vuz/utils/Pool.h"

namespace vuz::particles {

class ParticleControllerInfluencer : public Influencer {
public:
    class Single;
    class Random;

    Array<Ref<ParticleController>> templates{true, 1};
    Ref<ParallelArray::ObjectChannel> particleControllerChannel;

    ParticleControllerInfluencer() = default;
    ParticleControllerInfluencer(std::initializer_list<Ref<ParticleController>> list);
    explicit ParticleControllerInfluencer(const ParticleControllerInfluencer &other);

    void allocateChannels() override;
    void end() override;
    void dispose() override;
    // Each source effect with the positions of its templates; a template of no loaded effect is refused.
    void save(AssetManager &manager, ResourceData &data) override;
    // "Template is null" when the asset manager yields no effect.
    void load(AssetManager &manager, ResourceData &data) override;
};

class ParticleControllerInfluencer::Single : public ParticleControllerInfluencer {
public:
    using ParticleControllerInfluencer::ParticleControllerInfluencer;
    Single() = default;
    explicit Single(const Single &other) : ParticleControllerInfluencer(other) {}
    void init() override;
    void activateParticles(int32_t startIndex, int32_t count) override;
    void killParticles(int32_t startIndex, int32_t count) override;
    Ref<ParticleControllerComponent> copy() override { return make<Single>(*this); }
};

class ParticleControllerInfluencer::Random : public ParticleControllerInfluencer {
public:
    // Initialised copies of templates picked at random; clear disposes the free ones.
    class ParticleControllerPool : public Pool {
    public:
        explicit ParticleControllerPool(Random &owner) : owner_(&owner) {}
        Ref<Object> newObject() override;
        void clear() override;

    private:
        Random *owner_;
    };

    ParticleControllerPool pool{*this};

    using ParticleControllerInfluencer::ParticleControllerInfluencer;
    Random() = default;
    explicit Random(const Random &other) : ParticleControllerInfluencer(other) {}
    // Refills the pool with as many controllers as particles; an empty template list is refused.
    void init() override;
    void dispose() override;
    void activateParticles(int32_t startIndex, int32_t count) override;
    void killParticles(int32_t startIndex, int32_t count) override;
    Ref<ParticleControllerComponent> copy() override { return make<Random>(*this); }
};

} // namespace vuz::particles
