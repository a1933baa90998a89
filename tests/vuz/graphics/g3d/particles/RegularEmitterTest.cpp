/*
 * Follows the emitter through its timers: delay, duration cycle, emission interval and the ageing
 * of live particles. The fixture puts an emitter into a controller with a recording influencer,
 * then initialises and starts it, after which tests advance time with update(). Emission counts
 * whole milliseconds, while a particle's remaining life is a float. The later tests cover copying,
 * the JSON form, and the limits on particle counts, which apply both on reading and when the store
 * is made.
 */
#include "vuz/graphics/g3d/particles/emitters/RegularEmitter.h"

#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "support/ErrorMessage.h"
#include "vuz/graphics/g3d/particles/ParticleChannels.h"
#include "vuz/utils/JsonReader.h"

namespace vuz::particles {
namespace {

using namespace test;

class RegularEmitterTest : public ::testing::Test {
protected:
    // Seeding before each test keeps random draws the same whatever ran earlier.
    void SetUp() override { seed(11); }
    Log log;
    Ref<ParticleController> run(const Ref<RegularEmitter> &e) {
        auto controller = controllerOf(e, {make<RecordingInfluencer>(log, "i")});
        // init() makes the store that start() and update() work on, so it comes first. Both also
        // leave entries in the log, which a test may want to clear.
        controller->init();
        controller->start();
        return controller;
    }
};

TEST_F(RegularEmitterTest, ANewEmitterHasTheDocumentedDefaults) {
    RegularEmitter e;
    EXPECT_EQ(e.getMaxParticleCount(), 4);
    EXPECT_EQ(e.getMinParticleCount(), 0);
    EXPECT_TRUE(e.isContinuous());
    EXPECT_EQ(e.getEmissionMode(), RegularEmitter::EmissionMode::Enabled);
    EXPECT_TRUE(e.getDuration().isActive());
    EXPECT_TRUE(e.getEmission().isActive());
    EXPECT_TRUE(e.getLife().isActive());
    EXPECT_FALSE(e.getDelay().isActive());
    EXPECT_FALSE(e.getLifeOffset().isActive());
}

TEST_F(RegularEmitterTest, EmissionAccumulatesWholeMillisecondsUntilAnInterval) {
    auto e = emitter(5000, 10);
    auto controller = run(e);
    // A frame lasts 16.67 ms but adds just 16, as the fraction is dropped each time. At 10 per
    // second the interval is 100 ms, so six frames reach 96 and emit nothing. The seventh makes
    // 112, which emits one particle and leaves 12.
    const int32_t expected[] = {16, 32, 48, 64, 80, 96};
    for (int32_t delta : expected) {
        controller->update(1.0f / 60);
        EXPECT_EQ(e->emissionDelta, delta);
        EXPECT_EQ(controller->particles->size, 0);
    }
    controller->update(1.0f / 60);
    EXPECT_EQ(controller->particles->size, 1);
    EXPECT_EQ(e->emissionDelta, 12);
}

TEST_F(RegularEmitterTest, AFullStoreBuildsNoBacklog) {
    auto e = emitter(100000, 100, 100000, 3);
    auto controller = run(e);
    for (int i = 0; i < 30; i++) {
        controller->update(0.1f);
        // Each frame brings ten intervals of 10 ms, far more than a store of 3 can take. What
        // can't be emitted is discarded and just the remainder below one interval stays; otherwise
        // a burst would follow as soon as room appeared.
        EXPECT_LT(e->emissionDelta, 10);
    }
    EXPECT_EQ(controller->particles->size, 3);
}

TEST_F(RegularEmitterTest, AnOffsetAsLongAsTheLifeLeavesOneMillisecond) {
    auto e = emitter(500, 1000);
    e->getLifeOffset().setActive(true);
    // An offset of 800 exceeds the life of 500 and is cut to 499, so the particle starts with 1 ms
    // left.
    e->getLifeOffset().setHigh(800);
    auto controller = run(e);
    log.clear();
    controller->update(0.0015f); // one particle, born with 1 ms left, dies in the same frame
    // Activation comes before the kill, and the influencer's update runs after both, when no live
    // particle is left.
    EXPECT_EQ(log, (Log{"i activate 0+1", "i kill 0+1", "i update"}));
    EXPECT_EQ(controller->particles->size, 0);
    // The slot can still be read after the death, since nothing has overwritten it.
    const float *life = particle(*controller, ParticleChannels::Life, 0);
    // The whole frame of 1.5 ms is taken off the 1 ms left, although emission counted it as 1 ms.
    EXPECT_FLOAT_EQ(life[ParticleChannels::CurrentLifeOffset], 1 - 1.5f);
    EXPECT_EQ(life[ParticleChannels::TotalLifeOffset], 500);
    // The percentage keeps its value from birth, 499 / 500, because the particle died before it
    // was worked out again.
    EXPECT_FLOAT_EQ(life[ParticleChannels::LifePercentOffset], 499.0f / 500);
}

TEST_F(RegularEmitterTest, TheDelayHoldsEmissionWhileParticlesAge) {
    auto e = emitter(1000, 100);
    auto controller = run(e);
    controller->update(0.1f);
    const int32_t born = controller->particles->size;
    EXPECT_GT(born, 0);
    e->getDelay().setActive(true);
    e->getDelay().setLow(500);
    // The new delay takes effect through start(), which leaves the live particles in place.
    controller->start();
    controller->update(0.2f);
    // The 200 ms frame lies within the delay of 500 ms, so nothing is born and the cycle has not
    // begun.
    EXPECT_EQ(controller->particles->size, born);
    EXPECT_EQ(e->getPercentComplete(), 0);
    EXPECT_FALSE(e->isComplete());
    // The first particle has aged 100 ms and then 200 ms of its 1000, which shows that ageing goes
    // on during the delay.
    EXPECT_NEAR(particle(*controller, ParticleChannels::Life, 0)[ParticleChannels::LifePercentOffset], 0.3f, 0.02f);
}

TEST_F(RegularEmitterTest, ANonContinuousEmitterCompletesWhenItsLastParticleDies) {
    auto e = emitter(1000, 100, 200);
    e->setContinuous(false);
    auto controller = run(e);
    controller->update(0.25f);
    // The cycle of 200 ms is over, but completion also waits for the live particles.
    EXPECT_FALSE(controller->isComplete());
    // The timer has run to 250 of 200 ms, and the result is capped at 1.
    EXPECT_EQ(e->getPercentComplete(), 1.0f);
    const int32_t count = controller->particles->size;
    controller->update(0.1f);
    EXPECT_EQ(controller->particles->size, count); // no emission after the cycle
    // The frames add up to 250 + 100 + 700 = 1050 ms, past the life of 1000, so even the youngest
    // particles are gone.
    controller->update(0.7f);
    EXPECT_TRUE(controller->isComplete());
}

TEST_F(RegularEmitterTest, EmissionModesDecideWhatHappensAtTheCycleEnd) {
    struct Case {
        RegularEmitter::EmissionMode mode;
        bool restarts;
        int32_t particles;
    } cases[] = {{RegularEmitter::EmissionMode::Enabled, true, 35},
                 {RegularEmitter::EmissionMode::EnabledUntilCycleEnd, false, 15},
                 {RegularEmitter::EmissionMode::Disabled, false, 0}};
    for (const Case &c : cases) {
        auto e = emitter(5000, 100, 100);
        auto controller = run(e);
        e->setEmissionMode(c.mode);
        controller->update(0.15f);
        controller->update(0.2f);
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(controller->particles->size, c.particles);
        // A restart sets the timer back below the duration. In the other modes it stays at or past
        // the end, even for Disabled, whose timer runs without emission.
        EXPECT_EQ(e->durationTimer < e->duration, c.restarts);
    }
}

TEST_F(RegularEmitterTest, ACopyStartsEnabledAndKeepsTimers) {
    auto e = emitter(300, 100, 200);
    auto controller = run(e);
    controller->update(0.05f);
    e->setEmissionMode(RegularEmitter::EmissionMode::Disabled);
    auto copy = std::static_pointer_cast<RegularEmitter>(e->copy());
    EXPECT_EQ(copy->getEmissionMode(), RegularEmitter::EmissionMode::Enabled);
    EXPECT_EQ(copy->durationTimer, e->durationTimer);
    EXPECT_EQ(copy->life, e->life);
    // The source is 50 ms into a cycle of 200, yet the copy's percentage begins at 0 although the
    // timers are carried over.
    EXPECT_EQ(copy->percent, 0);
    // The value objects are separate, so later changes to the copy's life curve don't reach the
    // source.
    EXPECT_NE(copy->lifeValue, e->lifeValue);
    EXPECT_EQ(copy->getLife().getHighMax(), 300);
}

TEST_F(RegularEmitterTest, JsonRoundTripAndMissingKeys) {
    auto e = emitter(300, 100, 200, 17);
    e->setMinParticleCount(2);
    e->setContinuous(false);
    e->getLife().setTimeline({0, 1});
    e->getLife().setScaling({1, 0.5f});
    e->setEmissionMode(RegularEmitter::EmissionMode::Disabled);
    Json json;
    // Writing through the base type puts the class name in the text, which reading as Emitter
    // needs to pick the concrete type.
    std::string text = json.toJson(box(e), Class::of<Emitter>());
    EXPECT_TRUE(text.starts_with("{class:vuz::particles::RegularEmitter,minParticleCount:2,maxParticleCount:17,"
                                 "continous:false,emission:{active:true,lowMin:0,lowMax:0,highMin:100,"))
        << text;
    auto back = unbox<Ref<RegularEmitter>>(json.fromJson(Class::of<Emitter>(), text));
    EXPECT_EQ(back->getMaxParticleCount(), 17);
    EXPECT_EQ(back->getMinParticleCount(), 2);
    EXPECT_FALSE(back->isContinuous());
    // The mode is not part of the text: the source was Disabled, but the emitter read back has the
    // default.
    EXPECT_EQ(back->getEmissionMode(), RegularEmitter::EmissionMode::Enabled);
    EXPECT_EQ(back->getLife().getScaling(), (std::vector<float>{1, 0.5f}));
    EXPECT_EQ(back->getDuration().getLowMin(), 200);
    EXPECT_EQ(json.toJson(box(back), Class::of<Emitter>()), text);

    for (const char *key : {"continous", "minParticleCount", "lifeOffset", "life"}) {
        // A fresh parse for each key makes sure that just one is missing at a time. The spelling
        // "continous" is the stored one and has to match exactly.
        auto node = JsonReader().parse(text);
        node->remove(key);
        SCOPED_TRACE(key);
        EXPECT_EQ(vuz::test::errorMessageOf(
                      [&] { json.fromJson(Class::of<Emitter>(), *node->toJson(JsonWriter::OutputType::minimal)); }),
                  std::string("Missing key: ") + key);
    }
}

TEST_F(RegularEmitterTest, CountsAreCheckedWhenReadAndBeforeTheStoreIsMade) {
    Json json;
    auto e = emitter(300, 100, 200, 17);
    const std::string text = json.toJson(box(e), Class::of<Emitter>());
    // Puts the given counts into a valid document, so the counts are the sole reason for a
    // failure.
    auto withCounts = [&](const std::string &min, const std::string &max) {
        auto node = JsonReader().parse(text);
        node->get("minParticleCount")->set(int64_t(std::stoll(min)), std::nullopt);
        node->get("maxParticleCount")->set(int64_t(std::stoll(max)), std::nullopt);
        return *node->toJson(JsonWriter::OutputType::minimal);
    };
    // In the last row both counts are above the limit and the message names the minimum, so that
    // one is checked first.
    const struct {
        const char *min, *max, *error;
    } cases[] = {
        {"0", "-1", "maxParticleCount can't be negative: -1"},
        {"-5", "10", "minParticleCount can't be negative: -5"},
        {"0", "2147483647", "maxParticleCount is above the limit of 100000: 2147483647"},
        {"100000000", "100000000", "minParticleCount is above the limit of 100000: 100000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        std::string document = withCounts(c.min, c.max);
        EXPECT_EQ(vuz::test::errorMessageOf([&] { json.fromJson(Class::of<Emitter>(), document); }), c.error);
        // Counts set in code meet the same check when the controller makes its store.
        auto set = emitter(300, 100, 200, 17);
        // The setter takes the counts as they are; the error comes later, from init().
        set->setParticleCount(std::stoi(c.min), std::stoi(c.max));
        auto controller = controllerOf(set, {});
        EXPECT_EQ(vuz::test::errorMessageOf([&] { controller->init(); }), c.error);
        // The check runs before the store is made, so a huge count is refused without any attempt
        // to allocate for it.
        EXPECT_EQ(controller->particles, nullptr);
    }
    // An application with larger effects raises the limit.
    Emitter::maxParticleCountLimit = 200000;
    auto back = unbox<Ref<RegularEmitter>>(json.fromJson(Class::of<Emitter>(), withCounts("0", "150000")));
    // The limit is static and shared by all emitters, so it is put back for the tests that follow.
    // An emitter already read keeps its 150000.
    Emitter::maxParticleCountLimit = 100000;
    EXPECT_EQ(back->getMaxParticleCount(), 150000);
}

} // namespace
} // namespace vuz::particles
