/*
 * Checks the store that keeps each particle property in a flat array of its own. A channel gives
 * every particle a run of values as long as its stride, and all channels use the same particle
 * index. Live particles stay packed at the front: removal swaps the last one into the gap.
 * Initializers fill a channel when it is created, over its whole capacity, and don't run again for
 * slots added later.
 */
#include "vuz/graphics/g3d/particles/ParallelArray.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "vuz/graphics/g3d/particles/ParticleChannels.h"

namespace vuz::particles {
namespace {

using Float = ParallelArray::FloatChannel;

TEST(ParallelArrayTest, AFullStoreRefusesAnElementAndStaysUnchanged) {
    // With room for none, the first element is already too many. The size must stay 0 after the
    // refusal.
    ParallelArray empty(0);
    empty.addChannel(ParticleChannels::Scale);
    EXPECT_EQ(vuz::test::errorMessageOf([&] { empty.addElement(std::vector<Value>{Value(1.0f)}); }),
              "Capacity reached, cannot add other elements");
    EXPECT_EQ(empty.size, 0);
}

TEST(ParallelArrayTest, AnExistingChannelIsReturnedAndKeepsItsFirstValues) {
    ParallelArray store(3);
    auto color = store.addChannel<Float>(ParticleChannels::Color, &ParticleChannels::ColorInitializer::get());
    // Three particles with four colour values each make 12 floats, filled although no element has
    // been added.
    EXPECT_EQ(color->data, std::vector<float>(12, 1.0f));
    EXPECT_EQ(store.addChannel<Float>(ParticleChannels::Color), color);

    // Added first without an initializer, the channel keeps its zeros when the renderer asks with one.
    ParallelArray other(2);
    auto plain = other.addChannel<Float>(ParticleChannels::Color);
    // The channel already exists, so it is returned and the initializer isn't applied. Whoever
    // adds a channel first decides its starting values.
    EXPECT_EQ(other.addChannel<Float>(ParticleChannels::Color, &ParticleChannels::ColorInitializer::get()), plain);
    EXPECT_EQ(plain->data, std::vector<float>(8, 0.0f));
}

TEST(ParallelArrayTest, InitializersFillEveryRun) {
    struct Case {
        const ParallelArray::ChannelDescriptor *descriptor;
        ParallelArray::ChannelInitializer *initializer;
        std::vector<float> run;
    } cases[] = {
        {&ParticleChannels::Scale, &ParticleChannels::ScaleInitializer::get(), {1}},
        {&ParticleChannels::Rotation2D, &ParticleChannels::Rotation2dInitializer::get(), {1, 0}},
        {&ParticleChannels::Rotation3D, &ParticleChannels::Rotation3dInitializer::get(), {0, 0, 0, 1}},
        {&ParticleChannels::TextureRegion, &ParticleChannels::TextureRegionInitializer::get(), {0, 0, 1, 1, 0.5f, 0.5f}},
    };
    for (const Case &c : cases) {
        ParallelArray store(3);
        auto channel = store.addChannel<Float>(*c.descriptor, c.initializer);
        SCOPED_TRACE(c.descriptor->id);
        for (int p = 0; p < 3; p++)
            EXPECT_EQ(std::vector<float>(channel->data.begin() + p * channel->strideSize,
                                         channel->data.begin() + (p + 1) * channel->strideSize),
                      c.run);
    }
}

TEST(ParallelArrayTest, ElementsFillChannelsInOrderAndRemovalSwapsWithTheLast) {
    ParallelArray store(4);
    auto scale = store.addChannel<Float>(ParticleChannels::Scale);
    auto position = store.addChannel<Float>(ParticleChannels::Position);
    auto ids = store.addChannel<ParallelArray::IntChannel>({20, ParallelArray::ElementType::Int, 1});
    for (int i = 0; i < 3; i++) {
        const float f = static_cast<float>(i);
        // The values are used up channel by channel in the order the channels were added: one for
        // scale, three for position, one for the id. A list in another order would put them in the
        // wrong channels.
        store.addElement(std::vector<Value>{Value(f), Value(f + 0.1f), Value(f + 0.2f), Value(f + 0.3f), Value(i)});
    }
    EXPECT_EQ(scale->data[1], 1.0f);
    // The second particle's position starts at index 3, after the three floats of the first.
    EXPECT_EQ((std::vector<float>(position->data.begin() + 3, position->data.begin() + 6)),
              (std::vector<float>{1.1f, 1.2f, 1.3f}));

    // The last particle, number 2, takes slot 0 in all three channels, so order isn't kept and an
    // index held from before may now mean another particle.
    store.removeElement(0);
    EXPECT_EQ(store.size, 2);
    EXPECT_EQ(scale->data[0], 2.0f);
    EXPECT_EQ(position->data[0], 2.1f);
    EXPECT_EQ(ids->data[0], 2);
    // The removed particle's data now lies just past the live ones.
    EXPECT_EQ(ids->data[2], 0);
    // Slot 1 is the last live one, so nothing has to move and just the size shrinks.
    store.removeElement(1);
    EXPECT_EQ(store.size, 1);
    EXPECT_EQ(ids->data[1], 1);
}

TEST(ParallelArrayTest, CapacityGrowsKeepingValuesAndChannelsAreRemovedById) {
    ParallelArray store(2);
    auto scale = store.addChannel<Float>(ParticleChannels::Scale, &ParticleChannels::ScaleInitializer::get());
    auto models = store.addChannel<ParallelArray::ObjectChannel>(ParticleChannels::ModelInstance);
    models->data[1] = make<Object>();
    store.setCapacity(4);
    // The old slots keep their 1s and the new ones hold 0, not the initializer's value.
    EXPECT_EQ(scale->data, (std::vector<float>{1, 1, 0, 0}));
    EXPECT_NE(models->data[1], nullptr);
    EXPECT_EQ(models->data[3], nullptr);
    EXPECT_EQ(store.findIndex(ParticleChannels::ModelInstance.id), 1);
    // Later channels move down by one, so an index from findIndex is valid just until a channel is
    // removed. The id stays the same.
    store.removeArray(ParticleChannels::Scale.id);
    EXPECT_EQ(store.findIndex(ParticleChannels::ModelInstance.id), 0);
    EXPECT_EQ(store.getChannel(ParticleChannels::Scale), nullptr);
    // Drops the channels but keeps the capacity for those added next.
    store.clear();
    EXPECT_EQ(store.arrays.size, 0);
    EXPECT_EQ(store.capacity, 4);
}

TEST(ParallelArrayTest, PrivateIdsStartAfterTheSharedOnesAndRestart) {
    ParticleChannels channels;
    EXPECT_EQ(channels.newId(), 13);
    EXPECT_EQ(channels.newId(), 14);
    EXPECT_EQ(channels.newId(), 15);
    // Starts the count again at 13, so private ids are unique only between two resets. The highest
    // shared id checked here is 12, right below the first private one.
    channels.resetIds();
    EXPECT_EQ(channels.newId(), 13);
    EXPECT_EQ(ParticleChannels::AngularVelocity3D.id, 12);
}

} // namespace
} // namespace vuz::particles
