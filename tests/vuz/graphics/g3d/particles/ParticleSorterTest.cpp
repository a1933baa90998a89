/*
 * Checks the order in which particles of several controllers are to be written. Depths fills a
 * particle store by hand with z values, and sorted hands a set of them to a sorter. Particles are
 * numbered across the render data in the order given, and the result holds, for each number, its
 * place in the written order. The distance sorter needs its camera, and room for the particle
 * count, before it sorts.
 */
#include "vuz/graphics/g3d/particles/ParticleSorter.h"

#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "vuz/graphics/OrthographicCamera.h"

namespace vuz::particles {
namespace {

using namespace test;

// Render data of one controller whose live particles sit at the given depths.
struct Depths {
    Ref<ParticleController> controller = controllerOf(emitter(1, 1), {});
    Ref<ParticleControllerRenderData> data = make<ParticleControllerRenderData>();
    explicit Depths(const std::vector<float> &z) {
        controller->particles = make<ParallelArray>(static_cast<int32_t>(z.size()));
        // This is a plain pointer, so the Depths object has to stay alive while its data is
        // sorted.
        data->controller = controller.get();
        data->positionChannel =
            controller->particles->addChannel<ParallelArray::FloatChannel>(ParticleChannels::Position);
        // A position takes three floats with z as the third, so the depth of particle 1 is at
        // element 5.
        for (size_t i = 0; i < z.size(); i++)
            data->positionChannel->data[i * 3 + 2] = z[i];
        controller->particles->size = static_cast<int32_t>(z.size());
    }
};

std::vector<int32_t> sorted(ParticleSorter &sorter, const std::vector<const Depths *> &all, int32_t count) {
    Array<Ref<ParticleControllerRenderData>> renderData;
    for (const Depths *d : all)
        renderData.add(d->data);
    sorter.ensureCapacity(count);
    const std::vector<int32_t> &offsets = sorter.sort(renderData);
    // The sorter returns a reference to its own buffer, which may be longer than count, so the
    // used part is copied out.
    return std::vector<int32_t>(offsets.begin(), offsets.begin() + count);
}

TEST(ParticleSorterTest, TheFarthestParticleIsWrittenFirst) {
    OrthographicCamera camera(2, 2); // identity view: looking along −z
    ParticleSorter::Distance sorter;
    sorter.setCamera(&camera);
    Depths first({-1, -5}), second({-3});
    // Numbers 0, 1 and 2 have depths -1, -5 and -3. Number 1 is farthest and gets place 0, number
    // 2 gets place 1 and number 0 gets place 2, which gives {2, 0, 1}.
    EXPECT_EQ(sorted(sorter, {&first, &second}, 3), (std::vector<int32_t>{2, 0, 1}));
    Depths one({4});
    EXPECT_EQ(sorted(sorter, {&one}, 1), (std::vector<int32_t>{0}));
    Depths none({});
    sorter.sort(Array<Ref<ParticleControllerRenderData>>());
}

TEST(ParticleSorterTest, EqualKeysKeepTheirNumberingWithoutDeepRecursion) {
    OrthographicCamera camera(2, 2);
    ParticleSorter::Distance sorter;
    sorter.setCamera(&camera);
    // Quadratic time on equal keys is the algorithm's own; what the test guards is the stack depth, which
    // followed the particle count before.
    Depths depths(std::vector<float>(50000, -2.0f));
    const std::vector<int32_t> offsets = sorted(sorter, {&depths}, 50000);
    for (int32_t i : {0, 1, 1234, 49999})
        EXPECT_EQ(offsets[static_cast<size_t>(i)], i);
}

TEST(ParticleSorterTest, TheNoneSorterKeepsPlacesAndNeverShrinks) {
    ParticleSorter::None sorter;
    sorter.ensureCapacity(4);
    sorter.ensureCapacity(2);
    EXPECT_EQ(sorter.indices, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(&sorter.sort(Array<Ref<ParticleControllerRenderData>>()), &sorter.indices);
}

} // namespace
} // namespace vuz::particles
