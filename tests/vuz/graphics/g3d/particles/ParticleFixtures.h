/*
 * Builds small particle controllers whose parts leave a trace that tests can check. An emitter
 * with fixed values goes into a controller, which gets a recording renderer when the test supplies
 * none. Influencers append their hook calls to a log owned by the test, in order of arrival, and
 * the batch keeps the render data it is handed. Further helpers read a particle's floats, seed the
 * random generator and compare vectors.
 */
#pragma once
// Recording components, a recording batch and controller builders for the 3D particle tests.

#include <string>
#include <vector>

#include "vuz/graphics/g3d/particles/ParticleController.h"
#include "vuz/graphics/g3d/particles/emitters/RegularEmitter.h"
#include "support/ValuePrinters.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include <gtest/gtest.h>

namespace vuz::particles::test {

using Log = std::vector<std::string>;

// An influencer that writes every hook it receives into a shared log.
class RecordingInfluencer : public Influencer {
public:
    // Keeps the address of the log, not a copy, so the log must outlive this influencer and its
    // copies.
    RecordingInfluencer(Log &log, std::string name) : log_(&log), name_(std::move(name)) {}
    void activateParticles(int32_t startIndex, int32_t count) override {
        record("activate " + std::to_string(startIndex) + "+" + std::to_string(count));
    }
    void killParticles(int32_t startIndex, int32_t count) override {
        record("kill " + std::to_string(startIndex) + "+" + std::to_string(count));
    }
    void update() override { record("update"); }
    void init() override { record("init"); }
    void start() override { record("start"); }
    void end() override { record("end"); }
    void dispose() override { record("dispose"); }
    void allocateChannels() override { record("allocate"); }
    void set(ParticleController &c) override {
        // The base still runs, so recording adds to its behaviour and does not replace it.
        Influencer::set(c);
        record("set");
    }
    void save(AssetManager &, ResourceData &) override { record("save"); }
    void load(AssetManager &, ResourceData &) override { record("load"); }
    // The copy writes to the same log under the same name, so its entries can't be told from those
    // of the original.
    Ref<ParticleControllerComponent> copy() override { return make<RecordingInfluencer>(*log_, name_); }
    const std::string &name() const { return name_; }

private:
    void record(const std::string &what) { log_->push_back(name_ + " " + what); }
    Log *log_;
    std::string name_;
};

// Collects the render data it is given.
class RecordingParticleBatch : public ParticleBatch {
public:
    std::vector<Ref<ParticleControllerRenderData>> drawn;
    int begins = 0, ends = 0;
    void begin() override { begins++; }
    void draw(const Ref<ParticleControllerRenderData> &data) override { drawn.push_back(data); }
    void end() override { ends++; }
    void getRenderables(Array<Ref<Renderable>> &, Pool &) override {}
    void save(AssetManager &, ResourceData &) override {}
    void load(AssetManager &, ResourceData &) override {}
};

// Accepts only recording batches; adds the position channel.
class RecordingRenderer : public ParticleControllerRenderer {
public:
    RecordingRenderer() : ParticleControllerRenderer(make<ParticleControllerRenderData>()) {}
    void allocateChannels() override {
        // The channel is added to the controller's store, so both the controller link and the
        // store must exist by now.
        renderData->positionChannel =
            controller->particles->addChannel<ParallelArray::FloatChannel>(ParticleChannels::Position);
    }
    bool isCompatible(const ParticleBatch *candidate) const override {
        return dynamic_cast<const RecordingParticleBatch *>(candidate) != nullptr;
    }
    Ref<ParticleControllerComponent> copy() override {
        auto result = make<RecordingRenderer>();
        // The batch is shared with the copy, while the render data is new, made by the
        // constructor.
        result->batch = batch;
        return result;
    }
};

// An emitter of a fixed life (ms), rate (per second), duration (ms) and maximum count.
inline Ref<RegularEmitter> emitter(float life, float rate, float duration = 1000, int32_t max = 100) {
    auto e = make<RegularEmitter>();
    // Life and rate go in as high values, the duration as a low one. A rate of 100 means one
    // particle per 1000 / 100 = 10 ms.
    e->getLife().setHigh(life);
    e->getEmission().setHigh(rate);
    e->getDuration().setLow(duration);
    e->setMaxParticleCount(max);
    return e;
}

inline Ref<ParticleController> controllerOf(Ref<Emitter> e, std::vector<Ref<Influencer>> influencers,
                                            Ref<ParticleControllerRenderer> renderer = nullptr) {
    return make<ParticleController>("test", std::move(e), renderer ? renderer : make<RecordingRenderer>(),
                                    influencers);
}

inline float *particle(ParticleController &c, const ParallelArray::ChannelDescriptor &d, int32_t index) {
    // Gives a pointer to the particle's first float: with a stride of 3, index 2 starts at element
    // 6. The index isn't compared with the live count, which lets a test read the slot of a
    // particle that has just died.
    auto channel = c.particles->getChannel<ParallelArray::FloatChannel>(d);
    return &channel->data[static_cast<size_t>(index * channel->strideSize)];
}

// The generator is shared, so a test that depends on drawn values has to seed it first.
inline void seed(int64_t value) { MathUtils::random_().setSeed(value); }

inline ::testing::AssertionResult sameVector(const Vector3 &actual, const Vector3 &expected, float epsilon = 0) {
    // An epsilon of 0 selects exact comparison; other values go to epsilonEquals.
    if (epsilon == 0 ? actual.equals(expected) : actual.epsilonEquals(expected, epsilon))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
}

} // namespace vuz::particles::test
