/*
 * Checks the colour, scale, region and spawn influencers by running a controller and reading the
 * channels they write. Some values are set once for the particle, others are worked out again at
 * each update from the share of its life that has passed. Life is counted in milliseconds while
 * updates take seconds, and the step that creates a particle already ages it. Controllers must be
 * initialised and started before they are updated. The last test writes influencers to JSON, reads
 * them back, and makes sure that a missing key is reported.
 */
#include "vuz/graphics/g3d/particles/influencers/ColorInfluencer.h"

#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "support/ErrorMessage.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/graphics/g3d/particles/influencers/RegionInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/ScaleInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/SpawnInfluencer.h"
#include "vuz/graphics/g3d/particles/values/PrimitiveSpawnShapeValue.h"
#include "vuz/utils/JsonReader.h"

namespace vuz::particles {
namespace {

using namespace test;
using PC = ParticleChannels;

// A controller with an emitter that makes `count` particles of the given life in its first frame.
Ref<ParticleController> runningController(std::vector<Ref<Influencer>> influencers, int32_t count = 1,
                                          float life = 1000) {
    // The rate is scaled so that a first step of 0.001 s emits exactly count particles: for 3 it
    // is 3000 per second. The last argument limits the store to the same number.
    auto controller = controllerOf(emitter(life, 1000.0f * static_cast<float>(count), 100000, count), influencers);
    controller->init();
    controller->start();
    return controller;
}

TEST(InfluencersTest, ARandomColourDrawsFourNumbersRedFirst) {
    seed(6);
    auto controller = runningController({make<ColorInfluencer::Random>()});
    // Seeding again just before the update discards whatever building and starting the controller
    // drew. The third seeding replays the sequence for comparison, so nothing in the update may
    // draw ahead of the colour.
    seed(6);
    controller->update(0.001f);
    const float *color = particle(*controller, PC::Color, 0);
    seed(6);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(color[i], MathUtils::random());
}

TEST(InfluencersTest, TheSingleColourFollowsGradientAndAlphaAlongTheLife) {
    auto plain = runningController({make<ColorInfluencer::Single>()});
    plain->update(0.001f);
    const float *white = particle(*plain, PC::Color, 0);
    // Without any settings the influencer gives opaque white.
    EXPECT_EQ(std::vector<float>(white, white + 4), (std::vector<float>{1, 1, 1, 1}));

    auto color = make<ColorInfluencer::Single>();
    // Alpha climbs from 0 to 1 over the whole life while the gradient runs from red to blue. Each
    // colour in the list is three numbers and belongs to the timeline entry at the same place.
    color->alphaValue->setLow(0);
    color->alphaValue->setHigh(1);
    color->alphaValue->setRelative(true); // the span is still high − low
    color->alphaValue->setTimeline({0, 1});
    color->alphaValue->setScaling({0, 1});
    color->colorValue->setTimeline({0, 1});
    color->colorValue->setColors({1, 0, 0, 0, 0, 1});
    auto controller = runningController({color}, 1, 1000);
    controller->update(0.001f);
    // The steps add up to 0.25 s of a life of 1000 ms, so a quarter has passed: red has dropped to
    // 0.75, and blue and alpha have risen to 0.25.
    controller->update(0.249f);
    const float *c = particle(*controller, PC::Color, 0);
    EXPECT_NEAR(c[PC::RedOffset], 0.75f, 1e-5);
    EXPECT_NEAR(c[PC::BlueOffset], 0.25f, 1e-5);
    EXPECT_NEAR(c[PC::AlphaOffset], 0.25f, 1e-5);
}

TEST(InfluencersTest, ScaleStartsAndSpansTimesTheControllerScale) {
    auto scale = make<ScaleInfluencer>();
    scale->value->setLow(1);
    scale->value->setHigh(3);
    scale->value->setTimeline({0, 1});
    scale->value->setScaling({0, 1});
    auto controller = controllerOf(emitter(1000, 1000, 100000, 1), {scale});
    controller->init();
    // The controller scale must be set before the particle is born, because it enters the start
    // and the span stored for the particle: 1 × 2 = 2 and (3 - 1) × 2 = 4.
    controller->setTransform(0, 0, 0, 0, 0, 0, 1, 2);
    controller->start();
    controller->update(0.001f);
    EXPECT_NEAR(particle(*controller, PC::Scale, 0)[0], 2 + 4 * 0.001f, 1e-4);
    // Stops at 999 ms, just before the particle would die. The scale is then 2 + 4 × 0.999 =
    // 5.996.
    controller->update(0.998f);
    EXPECT_NEAR(particle(*controller, PC::Scale, 0)[0], 6, 1e-2);
    auto copy = std::static_pointer_cast<ScaleInfluencer>(scale->copy());
    // The copy has to keep the channel it writes to along with the value, or it would scale
    // something else.
    EXPECT_EQ(copy->valueChannelDescriptor.id, PC::Scale.id);
    EXPECT_EQ(copy->value->getHighMax(), 3);
}

// Makes a region without a texture. Its u coordinate identifies it in the channel, and width and
// height serve to work out the aspect ratio.
Ref<TextureRegion> regionOf(int32_t width, int32_t height, float u) {
    auto region = make<TextureRegion>();
    region->u = u;
    region->u2 = u + 0.25f;
    region->v2 = 1;
    region->regionWidth = width;
    region->regionHeight = height;
    return region;
}

TEST(InfluencersTest, AnimatedRegionsFollowTheLifePercent) {
    std::vector<Ref<TextureRegion>> regions;
    for (int i = 0; i < 4; i++)
        regions.push_back(regionOf(64, 32, 0.25f * static_cast<float>(i)));
    auto animated = make<RegionInfluencer::Animated>(regions);
    // Half of height over width: 0.5 × 32 / 64 = 0.25.
    EXPECT_EQ(animated->regions.get(0)->halfInvAspectRatio, 0.25f);
    auto controller = runningController({animated}, 1, 900);
    const struct {
        float step;
        float u;
    } frames[] = {{0.001f, 0}, {0.297f, 0}, {0.003f, 0.25f}, {0.300f, 0.5f}, {0.290f, 0.5f}};
    for (const auto &frame : frames) {
        controller->update(frame.step);
        const float *r = particle(*controller, PC::TextureRegion, 0);
        SCOPED_TRACE(frame.step);
        EXPECT_EQ(r[PC::UOffset], frame.u);
        EXPECT_EQ(r[PC::HalfWidthOffset], 0.5f);
        EXPECT_EQ(r[PC::HalfHeightOffset], 0.25f);
    }
}

TEST(InfluencersTest, SingleRegionsFillEverySlotAndCopiesOwnTheirRegions) {
    RegionInfluencer::Single square;
    ASSERT_EQ(square.regions.size, 1);
    // The default region is square, hence 0.5 for half of its height relative to its width.
    EXPECT_EQ(square.regions.get(0)->halfInvAspectRatio, 0.5f);
    auto single = make<RegionInfluencer::Single>(std::vector<Ref<TextureRegion>>{regionOf(32, 64, 0.5f)});
    single->setAtlasName("fire.atlas");
    auto controller = runningController({single}, 3);
    // No update has run yet. The region is written to all slots when the controller is
    // initialised, so even the last of the three can be read.
    const float *last = particle(*controller, PC::TextureRegion, 2);
    EXPECT_EQ(last[PC::UOffset], 0.5f);
    // A region twice as tall as it is wide: 0.5 × 64 / 32 = 1.
    EXPECT_EQ(last[PC::HalfHeightOffset], 1.0f);
    auto copy = std::static_pointer_cast<RegionInfluencer>(single->copy());
    // The copy has its own region objects, so changing one doesn't affect the original. The atlas
    // name isn't carried over.
    EXPECT_NE(copy->regions.get(0), single->regions.get(0));
    EXPECT_EQ(copy->regions.get(0)->u, 0.5f);
    EXPECT_FALSE(copy->atlasName.has_value());
}

TEST(InfluencersTest, TheDefaultSpawnPutsParticlesAtTheControllerTurnedLikeIt) {
    auto controller = controllerOf(emitter(1000, 1000, 100000, 2), {make<SpawnInfluencer>()});
    controller->init();
    // The four numbers after the position are a quaternion for a quarter turn about y.
    controller->setTransform(3, 4, 5, 0, 0.70710677f, 0, 0.70710677f, 1);
    controller->start();
    // 1000 per second over 0.002 s creates both particles in one step.
    controller->update(0.002f);
    ASSERT_EQ(controller->particles->size, 2);
    for (int p = 0; p < 2; p++) {
        const float *position = particle(*controller, PC::Position, p);
        EXPECT_TRUE(sameVector(Vector3(position[0], position[1], position[2]), Vector3(3, 4, 5), 1e-5f));
        const float *q = particle(*controller, PC::Rotation3D, p);
        // The rotation is stored as x, y, z, w, so index 1 is y and index 3 is w.
        EXPECT_NEAR(q[1], 0.70710677f, 1e-5);
        EXPECT_NEAR(q[3], 0.70710677f, 1e-5);
    }
}

TEST(InfluencersTest, InfluencersWriteTheirKeysAndReadThemBack) {
    auto color = make<ColorInfluencer::Single>();
    color->colorValue->setColors({0.5f, 0.25f, 1});
    auto region = make<RegionInfluencer::Random>(std::vector<Ref<TextureRegion>>{regionOf(8, 8, 0.5f)});
    auto scale = make<ScaleInfluencer>();
    auto spawn = make<SpawnInfluencer>(make<CylinderSpawnShapeValue>());
    Json json;
    for (Ref<Influencer> influencer : std::vector<Ref<Influencer>>{color, region, scale, spawn}) {
        const std::string text = json.toJson(box(influencer), Class::of<Influencer>());
        auto back = unbox<Ref<Influencer>>(json.fromJson(Class::of<Influencer>(), text));
        SCOPED_TRACE(text);
        // Everything is written and read through the base type, so this proves that the concrete
        // class comes back from the text.
        EXPECT_EQ(typeid(*back), typeid(*influencer));
        EXPECT_EQ(json.toJson(box(back), Class::of<Influencer>()), text);
    }
    // The region's v, which regionOf leaves alone, doesn't appear in the text. The aspect value is
    // stored as a result, 0.5 for 8 × 8, not as width and height.
    EXPECT_EQ(json.toJson(box(region), Class::of<Influencer>()),
              "{class:vuz::particles::RegionInfluencer::Random,regions:[{u:0.5,u2:0.75,v2:1,halfInvAspectRatio:0.5}]}");

    // A file without one of the keys is refused when read, not at the first sample.
    const std::pair<Ref<Influencer>, const char *> keys[] = {
        {color, "alpha"}, {color, "color"}, {region, "regions"}, {scale, "value"}, {spawn, "spawnShape"}};
    for (const auto &[influencer, key] : keys) {
        auto node = JsonReader().parse(json.toJson(box(influencer), Class::of<Influencer>()));
        // Takes one key out of the parsed tree and writes the rest again, so the text stays valid
        // and lacks nothing else.
        node->remove(key);
        SCOPED_TRACE(key);
        EXPECT_EQ(vuz::test::errorMessageOf(
                      [&] { json.fromJson(Class::of<Influencer>(), *node->toJson(JsonWriter::OutputType::minimal)); }),
                  std::string("Missing key: ") + key);
    }
}

} // namespace
} // namespace vuz::particles
