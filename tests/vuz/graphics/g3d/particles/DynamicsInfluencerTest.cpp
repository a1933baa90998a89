/*
 * Runs particle controllers with a dynamics influencer and checks the numbers its modifiers leave
 * in the particle channels. The modifiers write accelerations or angular velocities, and the
 * influencer then turns these into new positions and rotations within the same update. A
 * controller has to be initialised and started before its first update, and that update is also
 * the one that creates the particle. Tests therefore begin with a tiny step of 0.001 s and then
 * read the channels directly. The last test leaves the simulation aside and checks copying and
 * JSON.
 */
#include "vuz/graphics/g3d/particles/influencers/DynamicsInfluencer.h"

#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "support/ErrorMessage.h"
#include "vuz/graphics/g3d/particles/influencers/SpawnInfluencer.h"

namespace vuz::particles {
namespace {

using namespace test;
using DM = DynamicsModifier;
using PC = ParticleChannels;

// Sets just the high end of the strength. In the tests below the working strength comes out as the
// number passed in, for example 4 gives an acceleration of 4.
template <class M> Ref<M> withStrength(float strength) {
    auto modifier = make<M>();
    modifier->strengthValue->setHigh(strength);
    return modifier;
}

// Emits at 1000 particles per second with room for one, so an update of 0.001 s creates exactly
// one. The long default life keeps it alive through every update the tests make.
Ref<ParticleController> started(std::vector<Ref<Influencer>> influencers, float life = 100000) {
    auto controller = controllerOf(emitter(life, 1000, 1000000, 1), influencers);
    controller->init();
    controller->start();
    return controller;
}

// Returns a copy, so a position taken before an update keeps its old value. The raw channel
// pointers used elsewhere in these tests show the new values instead.
Vector3 position(ParticleController &c, int32_t p = 0) {
    const float *v = particle(c, PC::Position, p);
    return {v[0], v[1], v[2]};
}

TEST(DynamicsInfluencerTest, ChannelsFollowTheModifiers) {
    // The modifier allocates the angular velocity, and the influencer adds the rotation because it
    // finds that channel. The number 13 is the first id given out for private channels.
    auto controller = started({make<DynamicsInfluencer>(std::initializer_list<Ref<DM>>{make<DM::Rotational2D>()})});
    std::vector<int32_t> ids;
    for (const auto &channel : controller->particles->arrays)
        ids.push_back(channel->id);
    // Life, the private strength channel, angular velocity, rotation; the renderer's position last.
    EXPECT_EQ(ids,
              (std::vector<int32_t>{PC::Life.id, 13, PC::AngularVelocity2D.id, PC::Rotation2D.id, PC::Position.id}));

    // The 3D modifier is listed first, yet the 2D angular velocity wins and the 3D flag stays
    // false. Neither modifier allocates an acceleration channel, so that flag is false as well.
    auto both = started({make<DynamicsInfluencer>(
        std::initializer_list<Ref<DM>>{withStrength<DM::Rotational3D>(1), withStrength<DM::Rotational2D>(90)})});
    auto dynamics = both->findInfluencer<DynamicsInfluencer>();
    EXPECT_TRUE(dynamics->has2dAngularVelocity);
    EXPECT_FALSE(dynamics->has3dAngularVelocity);
    EXPECT_FALSE(dynamics->hasAcceleration);
}

TEST(DynamicsInfluencerTest, AConstantAccelerationMovesByVerletSteps) {
    auto polar = withStrength<DM::PolarAcceleration>(4);
    polar->isGlobal = true;
    polar->phiValue->setHigh(0); // straight up
    auto controller =
        started({make<SpawnInfluencer>(), make<DynamicsInfluencer>(std::initializer_list<Ref<DM>>{polar})});
    controller->update(0.001f); // born at rest at the origin, moved once
    const float y0 = position(*controller).y;
    // With no earlier movement, the first step adds just acceleration × step², which is 4 × 0.001²
    // = 0.000004.
    EXPECT_NEAR(y0, 4 * 0.001f * 0.001f, 1e-9);
    for (int n = 2; n <= 5; n++)
        controller->update(0.001f);
    // Each step moves as far as the one before plus one more 4e-6, so five steps cover 1 + 2 + 3 +
    // 4 + 5 = 15 units of it.
    EXPECT_NEAR(position(*controller).y, 4 * 1e-6f * 15, 1e-8);
}

TEST(DynamicsInfluencerTest, TwoDimensionalSpinTurnsTheRotation) {
    auto controller =
        started({make<DynamicsInfluencer>(std::initializer_list<Ref<DM>>{withStrength<DM::Rotational2D>(90)})});
    controller->update(0.001f);
    // The pointer leads into the channel itself, so the checks below see the rotation after the
    // second update.
    const float *r = particle(*controller, PC::Rotation2D, 0);
    controller->update(1.0f);
    // The strength is in degrees per second. Both steps together turn by 90.09°, whose cosine is
    // about -0.0016, so the tolerance of 2e-3 has to cover the first small step.
    EXPECT_NEAR(r[PC::CosineOffset], 0, 2e-3);
    EXPECT_NEAR(r[PC::SineOffset], 1, 2e-3);
}

TEST(DynamicsInfluencerTest, WorkedModifierContributions) {
    auto centripetal = withStrength<DM::CentripetalAcceleration>(5);
    auto controller = started({make<DynamicsInfluencer>(std::initializer_list<Ref<DM>>{centripetal})});
    // Moves the centre to (10, 0, 0), without rotation and with scale 1.
    controller->setTransform(10, 0, 0, 0, 0, 0, 1, 1);
    controller->update(0.001f);
    float *p = particle(*controller, PC::Position, 0);
    // Placed directly above the centre so that the expected direction is plain. The previous
    // position isn't changed to match, so the particle's next position means little and just the
    // acceleration is checked.
    p[0] = 10;
    p[1] = 2;
    p[2] = 0;
    controller->update(0.001f);
    const float *a = particle(*controller, PC::Acceleration, 0);
    // The direction runs from the centre to the particle, so the push is outward: (0, 2, 0) is
    // normalised and multiplied by 5.
    EXPECT_TRUE(sameVector(Vector3(a[0], a[1], a[2]), Vector3(0, 5, 0), 1e-5f));

    for (bool global : {true, false}) {
        auto polar = withStrength<DM::PolarAcceleration>(2);
        polar->isGlobal = global;
        // Theta 0 and phi 90 give the direction +x, where phi is measured from straight up.
        polar->thetaValue->setHigh(0);
        polar->phiValue->setHigh(90);
        auto c = started({make<DynamicsInfluencer>(std::initializer_list<Ref<DM>>{polar})});
        // A quarter turn about y takes +x to -z. A global modifier ignores it and yields (2, 0,
        // 0); a local one follows it and yields (0, 0, -2).
        c->rotate(Vector3(0, 1, 0), 90);
        c->update(0.001f);
        const float *acc = particle(*c, PC::Acceleration, 0);
        SCOPED_TRACE(global);
        EXPECT_TRUE(sameVector(Vector3(acc[0], acc[1], acc[2]), global ? Vector3(2, 0, 0) : Vector3(0, 0, -2), 2e-3f));
    }
}

TEST(DynamicsInfluencerTest, StrengthSpansAndBrownianLength) {
    auto brownian = make<DM::BrownianAcceleration>();
    brownian->strengthValue->setLow(1);
    brownian->strengthValue->setHigh(3);
    auto controller = started({make<DynamicsInfluencer>(std::initializer_list<Ref<DM>>{brownian})});
    controller->update(0.001f);
    auto dynamics = controller->findInfluencer<DynamicsInfluencer>();
    auto modifier = std::static_pointer_cast<DM::BrownianAcceleration>(dynamics->velocities.get(0));
    // The strength channel holds a start and a span for each particle: 1, and 3 - 1 = 2.
    EXPECT_EQ(modifier->strengthChannel->data[0], 1);
    EXPECT_EQ(modifier->strengthChannel->data[1], 2);
    const float *a = particle(*controller, PC::Acceleration, 0);
    // The direction is random, so its length is all that can be predicted.
    EXPECT_NEAR(Vector3(a[0], a[1], a[2]).len(), 3, 1e-4); // strength at the end of its curve: 1 + 2 × 1
}

TEST(DynamicsInfluencerTest, CopiesAndJsonKeepEveryModifier) {
    auto tangential = withStrength<DM::TangentialAcceleration>(3);
    tangential->isGlobal = true;
    tangential->phiValue->setLow(45);
    DynamicsInfluencer source({make<DM::FaceDirection>(), tangential});
    auto copy = std::static_pointer_cast<DynamicsInfluencer>(source.copy());
    ASSERT_EQ(copy->velocities.size, 2);
    // The cast fails unless the copy kept the concrete modifier type, and the next check makes
    // sure it's a separate object.
    auto tangentialCopy = std::dynamic_pointer_cast<DM::TangentialAcceleration>(copy->velocities.get(1));
    ASSERT_NE(tangentialCopy, nullptr);
    EXPECT_NE(tangentialCopy, source.velocities.get(1));
    EXPECT_TRUE(tangentialCopy->isGlobal);
    EXPECT_EQ(tangentialCopy->phiValue->getLowMin(), 45);

    Json json;
    // Passing the base type makes the writer add the class name, which the reader needs to build
    // the right influencer. The same goes for each modifier in the list.
    const std::string text = json.toJson(box(copy), Class::of<Influencer>());
    EXPECT_TRUE(text.starts_with("{class:vuz::particles::DynamicsInfluencer,velocities:[{class:vuz::particles::"
                                 "DynamicsModifier::FaceDirection,isGlobal:false},{class:vuz::particles::"
                                 "DynamicsModifier::TangentialAcceleration,isGlobal:true,strengthValue:"))
        << text;
    auto back = unbox<Ref<DynamicsInfluencer>>(json.fromJson(Class::of<Influencer>(), text));
    EXPECT_EQ(json.toJson(box(back), Class::of<Influencer>()), text);
    // A modifier without isGlobal is refused; no default is filled in.
    EXPECT_EQ(vuz::test::errorMessageOf([&] {
                  json.fromJson(Class::of<Influencer>(),
                                std::string_view("{class:vuz::particles::DynamicsInfluencer,velocities:[{class:vuz::"
                                                 "particles::DynamicsModifier::FaceDirection}]}"));
              }),
              "Missing key: isGlobal");
}

} // namespace
} // namespace vuz::particles
