/*
 * Exercises effects as groups of controllers, and the system that advances and draws them. The
 * first two tests work on effects alone: lookup by name, copying, and the matching of batches to
 * renderers. The system test follows the longer path, where a batch is registered, offered to the
 * effect's renderers and then receives render data between begin and end. The last test takes an
 * effect with no controllers through JSON and back.
 */
#include "vuz/graphics/g3d/particles/ParticleEffect.h"

#include <cmath>
#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "vuz/graphics/g3d/particles/ParticleSystem.h"
#include "vuz/graphics/g3d/particles/influencers/SpawnInfluencer.h"

namespace vuz::particles {
namespace {

using namespace test;

// Accepts no batch at all.
class PickyRenderer : public RecordingRenderer {
public:
    bool isCompatible(const ParticleBatch *) const override { return false; }
};

TEST(ParticleEffectTest, CompletenessNamesAndBoxes) {
    ParticleEffect empty;
    EXPECT_TRUE(empty.isComplete());
    // With nothing to enclose, the box is inverted, its min at positive infinity, and not a point
    // at the origin.
    EXPECT_TRUE(std::isinf(empty.getBoundingBox().min.x));
    EXPECT_GT(empty.getBoundingBox().min.x, 0);

    auto a = controllerOf(emitter(100, 10), {});
    auto b = controllerOf(emitter(100, 10), {});
    // Both controllers share a name, so the lookup must return the first in list order.
    a->name = b->name = "smoke";
    auto effect = make<ParticleEffect>(std::initializer_list<Ref<ParticleController>>{a, b});
    EXPECT_EQ(effect->findController("smoke"), a);
    EXPECT_EQ(effect->findController("Smoke"), nullptr);
    effect->init();
    effect->start();
    EXPECT_FALSE(effect->isComplete());
    auto copy = effect->copy();
    EXPECT_EQ(copy->getControllers().size, 2);
    EXPECT_NE(copy->getControllers().get(0), a);
    // The source has had its store since init(); the copy has none and needs its own init() before
    // it can hold particles.
    EXPECT_EQ(copy->getControllers().get(0)->particles, nullptr);
}

TEST(ParticleEffectTest, BatchesGoToTheFirstRendererThatAcceptsThem) {
    auto accepting = controllerOf(emitter(100, 10), {});
    auto picky = controllerOf(emitter(100, 10), {}, make<PickyRenderer>());
    auto previous = make<RecordingParticleBatch>();
    // A batch set beforehand shows that a renderer which accepts none of the offered ones keeps
    // what it had.
    picky->renderer->batch = previous;
    ParticleEffect effect({accepting, picky});
    Array<Ref<ParticleBatch>> batches;
    auto first = make<RecordingParticleBatch>(), second = make<RecordingParticleBatch>();
    batches.add(first, second);
    effect.setBatch(batches);
    EXPECT_EQ(accepting->renderer->batch, first);
    EXPECT_EQ(picky->renderer->batch, previous);
}

TEST(ParticleEffectTest, TheSystemDrivesFramesBetweenBeginAndEnd) {
    ParticleSystem system;
    auto batch = make<RecordingParticleBatch>();
    system.add(batch);
    auto controller = controllerOf(emitter(5000, 100), {make<SpawnInfluencer>()});
    auto effect = make<ParticleEffect>(std::initializer_list<Ref<ParticleController>>{controller});
    effect->setBatch(system.getBatches());
    effect->init();
    effect->start();
    system.add(effect);
    system.add(effect); // added twice: updated twice
    system.update(0.05f);
    // At 100 per second a particle is due each 10 ms, so one pass of 50 ms adds 5 and two passes
    // make 10.
    EXPECT_EQ(controller->particles->size, 10);
    system.begin();
    system.draw();
    system.end();
    EXPECT_EQ(batch->begins, 1);
    EXPECT_EQ(batch->ends, 1);
    EXPECT_EQ(batch->drawn.size(), 2u);
    system.remove(make<ParticleEffect>());
    EXPECT_EQ(system.effects.size, 2);
    system.remove(effect);
    // Removal takes out a single entry, so the duplicate stays registered.
    EXPECT_EQ(system.effects.size, 1);
    system.removeAll();
    EXPECT_EQ(system.effects.size, 0);
    EXPECT_EQ(system.getBatches().size, 1);
    EXPECT_EQ(&ParticleSystem::get(), &ParticleSystem::get());
    ParticleSystem::reset();
}

TEST(ParticleEffectTest, AnEffectWithoutControllersWritesNoControllers) {
    Json json;
    auto effect = make<ParticleEffect>();
    EXPECT_EQ(json.toJson(box(effect), nullptr), "{class:vuz::particles::ParticleEffect}");
    auto back =
        unbox<Ref<ParticleEffect>>(json.fromJson(nullptr, std::string_view("{class:vuz::particles::ParticleEffect}")));
    EXPECT_EQ(back->getControllers().size, 0);
}

} // namespace
} // namespace vuz::particles
