/*
 * Checks particles that are controllers themselves. One influencer copies template controllers
 * into a pool and hands one to each particle through a shared channel, and the finalizer then
 * places and updates them from the parent's particle data. The influencer that allocates that
 * channel must come before the finalizer in the list, because the finalizer looks the channel up
 * when it is initialised. Failing setups are expected to throw at that moment too.
 */
#include "vuz/graphics/g3d/particles/influencers/ParticleControllerInfluencer.h"

#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "support/ErrorMessage.h"
#include "vuz/graphics/g3d/particles/influencers/ParticleControllerFinalizerInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/SpawnInfluencer.h"
#include "vuz/graphics/g3d/particles/renderers/ParticleControllerControllerRenderer.h"
#include "vuz/graphics/g3d/particles/values/PrimitiveSpawnShapeValue.h"

namespace vuz::particles {
namespace {

using namespace test;
using vuz::test::errorMessageOf;

Ref<ParticleController> nestedTemplate(const std::string &name) {
    auto t = controllerOf(emitter(1000, 10, 1000, 3), {make<SpawnInfluencer>()});
    t->name = name;
    return t;
}

TEST(NestedControllersTest, TheRandomPoolHoldsOneInitialisedCopyPerParticle) {
    auto a = nestedTemplate("a"), b = nestedTemplate("b");
    auto random = make<ParticleControllerInfluencer::Random>(std::initializer_list<Ref<ParticleController>>{a, b});
    auto copy = std::static_pointer_cast<ParticleControllerInfluencer>(random->copy());
    ASSERT_EQ(copy->templates.size, 2);
    // Copying the influencer shares the templates instead of cloning them.
    EXPECT_EQ(copy->templates.get(0), a);
    EXPECT_EQ(copy->templates.get(1), b);

    auto parent = controllerOf(emitter(1000, 10, 1000, 10), {random}, make<ParticleControllerControllerRenderer>());
    parent->init();
    // The pool is filled at once with as many controllers as the parent can hold particles, here
    // 10.
    EXPECT_EQ(random->pool.getFree(), 10);
    auto first = random->pool.obtain<ParticleController>();
    EXPECT_NE(first->particles, nullptr); // initialised
    EXPECT_TRUE(first->name == "a" || first->name == "b");
    // Given back before the next init, so that the pool is complete when it's replaced.
    random->pool.free(first);
    parent->init();
    // Still 10 and not 20: a second init replaces the earlier controllers. Holding on to first
    // keeps its address in use, so the comparison below can't be fooled by a new object in the
    // same place.
    EXPECT_EQ(random->pool.getFree(), 10);
    EXPECT_NE(random->pool.obtain<ParticleController>(), first);

    // With no templates there is nothing to pick from, and init reports it.
    EXPECT_EQ(errorMessageOf([] {
                  auto empty = make<ParticleControllerInfluencer::Random>();
                  auto c = controllerOf(emitter(1, 1), {empty});
                  c->init();
              }),
              "The random controller influencer has no templates");
    parent->dispose();
}

TEST(NestedControllersTest, TheFinalizerMovesAndUpdatesEveryNestedController) {
    auto shape = make<PointSpawnShapeValue>();
    shape->setDimensions(4, 5, 6);
    // Emits 2000 per second, so the single step of 0.001 s creates the two particles that fit.
    auto parent = controllerOf(emitter(100000, 2000, 100000, 2),
                               {make<SpawnInfluencer>(shape),
                                make<ParticleControllerInfluencer::Single>(
                                    std::initializer_list<Ref<ParticleController>>{nestedTemplate("spark")}),
                                make<ParticleControllerFinalizerInfluencer>()},
                               make<ParticleControllerControllerRenderer>());
    parent->init();
    parent->start();
    parent->update(0.001f);
    ASSERT_EQ(parent->particles->size, 2);
    auto channel = parent->particles->getChannel<ParallelArray::ObjectChannel>(ParticleChannels::ParticleController);
    auto nested = channel->get<ParticleController>(0);
    // The translation is the parent particle's position, passed on by the finalizer. No scale
    // influencer is present, and the nested scale is 1.
    EXPECT_EQ(nested->transform.val[Matrix4::M03], 4);
    EXPECT_EQ(nested->transform.val[Matrix4::M13], 5);
    EXPECT_EQ(nested->transform.val[Matrix4::M23], 6);
    EXPECT_TRUE(sameVector(nested->scale_, Vector3(1, 1, 1)));
    EXPECT_NE(channel->get<ParticleController>(1), nested);
    // Ending the parent also ends the nested controllers. The local reference keeps this one
    // available to confirm that it's empty.
    parent->end();
    EXPECT_EQ(nested->particles->size, 0);
    parent->dispose();

    // Nothing in this list allocates the controller channel, so init fails.
    auto lonely = controllerOf(emitter(1, 1), {make<ParticleControllerFinalizerInfluencer>()});
    EXPECT_EQ(errorMessageOf([&] { lonely->init(); }),
              "ParticleController channel not found, specify an influencer which will allocate it please.");
}

} // namespace
} // namespace vuz::particles
