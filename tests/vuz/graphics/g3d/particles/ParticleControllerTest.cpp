/*
 * Drives particle controllers through init, start, update, draw, end and dispose, and checks what
 * reaches the influencers, the renderer's batch and the transform on the way. Two recording
 * influencers write their calls into one log, so the order of its entries shows the order of the
 * calls. init has to come first, since it creates the particle storage that the later steps fill
 * and empty. Emitters take a life in milliseconds and a rate per second, while update takes
 * seconds.
 */
#include "vuz/graphics/g3d/particles/ParticleController.h"

#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "vuz/graphics/g3d/particles/influencers/ColorInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/ScaleInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/SpawnInfluencer.h"

namespace vuz::particles {
namespace {

using namespace test;

class ParticleControllerTest : public ::testing::Test {
protected:
    void SetUp() override { seed(3); }
    Log log;
    // Both influencers write into the fixture's log, so a test that wants only the latest calls
    // clears it between steps.
    Ref<ParticleController> recorded(float life = 100, float rate = 120) {
        return controllerOf(emitter(life, rate), {make<RecordingInfluencer>(log, "a"), make<RecordingInfluencer>(log, "b")});
    }
};

TEST_F(ParticleControllerTest, ComponentsAreCalledEmitterFirstAndInfluencersInOrder) {
    auto controller = recorded();
    controller->init();
    // Each step passes through both influencers before the next begins, so neither is initialised
    // until both have allocated.
    EXPECT_EQ(log, (Log{"a set", "b set", "a allocate", "b allocate", "a init", "b init"}));
    log.clear();
    controller->start();
    controller->update(1.0f / 60);
    // The emitter's update activates before the influencers update: 16 ms at 120 per second make one.
    EXPECT_EQ(log, (Log{"a start", "b start", "a activate 0+1", "b activate 0+1", "a update", "b update"}));
    log.clear();
    controller->update(0.2f); // past the life of 100 ms: the live particles die and are reported at once
    // An entry reads start index plus count: 200 ms at 120 per second make 24 particles, placed
    // behind the one alive. All 25 then die in the same update, because the step is longer than
    // the life.
    EXPECT_EQ(log.front(), "a activate 1+24");
    EXPECT_EQ(log[2], "a kill 0+25");
    log.clear();
    controller->end();
    EXPECT_EQ(log, (Log{"a end", "b end"}));
    // end empties the storage without a kill call: the log above holds the two end entries alone.
    EXPECT_EQ(controller->particles->size, 0);
    log.clear();
    controller->dispose();
    EXPECT_EQ(log, (Log{"a dispose", "b dispose"}));
}

TEST_F(ParticleControllerTest, InitAgainEndsTheRunAndRestartsPrivateIds) {
    auto controller = controllerOf(emitter(1000, 60), {make<ColorInfluencer::Single>(), make<ScaleInfluencer>()});
    controller->init();
    controller->start();
    controller->update(0.1f);
    // Holding the first storage keeps its address taken, so the new one is sure to differ.
    auto first = controller->particles;
    EXPECT_GT(first->size, 0);
    controller->init();
    EXPECT_NE(controller->particles, first);
    EXPECT_EQ(controller->particles->size, 0);
    // Colour's alpha channel takes 13 again, the scale's interpolation 14.
    EXPECT_EQ(controller->particles->findIndex(13), 2);
    // The counter stands at the next free id. Without the reset the second init would have gone on
    // from 15.
    EXPECT_EQ(controller->particleChannels.currentId, 15);
}

TEST_F(ParticleControllerTest, DrawReachesTheBatchOnlyWithLiveParticles) {
    auto controller = recorded(5000, 1);
    auto batch = make<RecordingParticleBatch>();
    controller->renderer->setBatch(batch);
    controller->init();
    controller->start();
    controller->draw();
    EXPECT_TRUE(batch->drawn.empty());
    controller->update(1.5f);
    controller->draw();
    ASSERT_EQ(batch->drawn.size(), 1u);
    EXPECT_EQ(batch->drawn[0]->controller, controller.get());
}

TEST_F(ParticleControllerTest, TransformsKeepTheScaleInStep) {
    ParticleController controller;
    controller.setTransform(0, 0, 0, 0, 0, 0, 1, 2);
    EXPECT_TRUE(sameVector(controller.scale_, Vector3(2, 2, 2)));
    controller.rotate(Vector3(0, 1, 0), 90);
    EXPECT_TRUE(sameVector(controller.scale_, Vector3(2, 2, 2)));
    controller.scale(1, 3, 1);
    EXPECT_NEAR(controller.scale_.y, 6, 1e-5);
    auto running = recorded();
    running->init();
    running->start();
    running->update(0.5f);
    EXPECT_EQ(running->deltaTime, 0.5f);
    EXPECT_EQ(running->deltaTimeSqr, 0.25f);
}

TEST_F(ParticleControllerTest, InfluencersAreFoundReplacedAndRemovedByType) {
    auto c1 = make<ColorInfluencer::Single>(), c2 = make<ColorInfluencer::Single>();
    auto scale = make<ScaleInfluencer>();
    auto controller = controllerOf(emitter(100, 10), {scale, c1, c2});
    EXPECT_EQ(controller->findIndex<ColorInfluencer>(), 1);
    EXPECT_EQ(controller->findInfluencer<SpawnInfluencer>(), nullptr);
    EXPECT_FALSE(controller->replaceInfluencer<SpawnInfluencer>(make<SpawnInfluencer>()));
    EXPECT_EQ(controller->influencers.size, 3);
    auto spawn = make<SpawnInfluencer>();
    // Every influencer matches the base type, so the first slot, the scale's, is replaced. The
    // list is now spawn, c1, c2.
    EXPECT_TRUE(controller->replaceInfluencer<Influencer>(spawn));
    EXPECT_EQ(controller->influencers.get(0), spawn);
    // Removal stops at the first match: c1 goes and c2 moves from 2 to 1.
    controller->removeInfluencer<ColorInfluencer>();
    EXPECT_EQ(controller->influencers.size, 2);
    EXPECT_EQ(controller->influencers.get(1), c2);
}

TEST_F(ParticleControllerTest, ACopyHasItsOwnComponentsAndAnIdentityTransform) {
    auto color = make<ColorInfluencer::Single>();
    color->alphaValue->setLow(0.25f);
    auto controller = controllerOf(emitter(700, 5), {color});
    controller->translate(Vector3(1, 2, 3));
    controller->scale(2, 2, 2);
    auto copy = controller->copy();
    EXPECT_EQ(copy->name, "test");
    EXPECT_TRUE(sameVector(copy->scale_, Vector3(1, 1, 1)));
    const Matrix4 identity;
    EXPECT_TRUE(std::equal(copy->transform.val, copy->transform.val + 16, identity.val));
    EXPECT_NE(copy->emitter, controller->emitter);
    EXPECT_EQ(std::static_pointer_cast<RegularEmitter>(copy->emitter)->getLife().getHighMax(), 700);
    auto colorCopy = std::dynamic_pointer_cast<ColorInfluencer::Single>(copy->influencers.get(0));
    ASSERT_NE(colorCopy, nullptr);
    EXPECT_NE(colorCopy, color);
    EXPECT_EQ(colorCopy->alphaValue->getLowMax(), 0.25f);
    // Storage belongs to a run, not to the configuration, so the copy has none before its own
    // init.
    EXPECT_EQ(copy->particles, nullptr);
}

TEST_F(ParticleControllerTest, TheBoundingBoxHoldsTheOriginAndTheLiveParticles) {
    auto spawn = make<SpawnInfluencer>();
    auto controller = controllerOf(emitter(5000, 1), {spawn});
    controller->init();
    controller->start();
    EXPECT_TRUE(sameVector(controller->getBoundingBox().max, Vector3(0, 0, 0)));
    controller->setTransform(5, 6, 7, 0, 0, 0, 1, 1);
    // 1010 ms at one per second make one particle. It spawns at the controller's position, so the
    // transform has to be set before.
    controller->update(1.01f);
    ASSERT_EQ(controller->particles->size, 1);
    BoundingBox &box = controller->getBoundingBox();
    EXPECT_TRUE(sameVector(box.min, Vector3(0, 0, 0)));
    EXPECT_TRUE(sameVector(box.max, Vector3(5, 6, 7)));
    // The same box is refilled on a later call, so whoever wants to keep a result must copy it.
    EXPECT_EQ(&controller->getBoundingBox(), &box);
}

} // namespace
} // namespace vuz::particles
