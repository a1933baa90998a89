/*
 * Checks a particle emitter from the outside: a fixture builds a quiet emitter with known numbers,
 * and the tests change a few of its ranges, then step it with update or place particles by hand
 * with addParticle. Results are read from the active count, from the particles themselves or from
 * the call names collected by a recording batch. Time goes in as seconds and is counted in whole
 * milliseconds, so a step of 0.05f ages a particle by 50. Random draws come from one global
 * generator, which the fixture seeds again for each test, so results don't hang on the order in
 * which tests run.
 */
#include "vuz/graphics/g2d/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/ErrorMessage.h"
#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "support/gl/RecordingBatch.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/ParticleEmitterValues.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace vuz {
namespace {

using Mode = ParticleEmitter::SpriteMode;
using Shape = ParticleEmitter::SpawnShape;
using EllipseSide = ParticleEmitter::SpawnEllipseSide;

// Emitters over sprites of a real texture, drawn into a recording batch. Every range is a single number unless
// a test says otherwise, so only spawn shapes and random sprites draw anything that matters from the generator.
class ParticleEmitterTest : public ::testing::Test {
protected:
    // A texture needs a live GL context, which holds because texture_ is declared after context_
    // and graphics_ and members are built in declaration order. Moving it above them would create
    // the texture too early.
    ParticleEmitterTest() : texture_(make<Texture>(make<Pixmap>(32, 32, Pixmap::Format::RGBA8888), false)) {
        MathUtils::random_().setSeed(39);
    }
    // A destructor's body runs before the members are destroyed, so the texture is disposed while
    // context_ still exists.
    ~ParticleEmitterTest() override { texture_->dispose(); }

    // A sprite of the texture's top left corner at the given size, its origin at the centre.
    Ref<Sprite> sprite(int size) { return make<Sprite>(TextureRegion(texture_, 0, 0, size, size)); }

    // Life 1000 ms, duration 1000 ms, no emission, up to max particles of one 8-unit image at (100, 50).
    Ref<ParticleEmitter> emitter(int32_t max = 16) {
        auto e = make<ParticleEmitter>();
        e->setMaxParticleCount(max);
        e->setSprites(Array<Ref<Sprite>>::with({sprite(8)}));
        e->getDuration().setLow(1000);
        // Low and high are set alike, so the value stays 1000 whatever the scaling curve gives at
        // that moment. The ranges below follow the same pattern.
        e->getLife().setLow(1000);
        e->getLife().setHigh(1000);
        // The size range is in world units and becomes a sprite scale through the image's width: 8
        // over 8 gives 1, and the 16 that scaleSize(2) leaves gives 2.
        e->getXScale().setLow(8);
        e->getXScale().setHigh(8);
        e->getTransparency().setLow(1);
        e->getTransparency().setHigh(1);
        e->setPosition(100, 50);
        return e;
    }
    // The interval between particles is 1000 ms divided by this rate, so 10 per second means one
    // each 100 ms. At the fixture's unset rate of zero, particles come just from the first step,
    // the minimum count and addParticle.
    static void setEmission(ParticleEmitter &e, float perSecond) {
        e.getEmission().setLow(perSecond);
        e.getEmission().setHigh(perSecond);
    }
    // The particles made so far, in slot order (dead ones keep their last life, so tests call this before any
    // particle dies).
    static std::vector<ParticleEmitter::Particle *> made(ParticleEmitter &e) {
        std::vector<ParticleEmitter::Particle *> out;
        // A slot may not have been filled yet, hence the null test. The pointers are borrowed from
        // the emitter and must not outlive it.
        for (const auto &particle : e.getParticles())
            if (particle && particle->currentLife > 0) out.push_back(particle.get());
        return out;
    }
    // The centre of a particle's image.
    static std::pair<float, float> centre(Sprite &p) {
        // Position and width are the unscaled ones. The result still holds for a scaled particle,
        // since its origin is its centre and it grows evenly around that point.
        return {p.getX() + p.getWidth() / 2, p.getY() + p.getHeight() / 2};
    }

    test::GLContext context_;
    test::TestGraphics graphics_;
    Ref<Texture> texture_;
};

// Two steps of 100 ms bring the delay timer to 200, and the step that reaches it makes nothing
// yet; the third one does. With no emission the count then stays at 1.
TEST_F(ParticleEmitterTest, TheFirstParticleComesWithTheFirstStepAfterTheDelay) {
    auto e = emitter();
    e->getDelay().setActive(true);
    e->getDelay().setLow(200);
    e->start();
    for (int expected : {0, 0, 1, 1}) {
        e->update(0.1f);
        EXPECT_EQ(e->getActiveCount(), expected);
    }
}

// A particle is aged by the whole step in which it is born, so a life of 200 ms is over when a 250
// ms step ends and the count is 0. With a cap of 2, those 250 ms pay for one emitted particle and
// the second whole interval is dropped. Were it kept, 150 ms would be carried and the next 50 ms
// would emit two, not the expected one.
TEST_F(ParticleEmitterTest, EmissionCarriesTheRestOfAnIntervalToTheNextStep) {
    struct Case {
        std::string name;
        int32_t max;
        float life;
        std::vector<int> activeAfterSteps; // steps of 250 ms, then 50 ms
    };
    // 10 per second: 250 ms emit two besides the first particle and carry 50 ms; with room for one, one
    // interval is used and the carried rest is still 50 ms. Lives of 200 ms end within the first step, so the
    // second step shows only what the carried 50 ms and its own 50 ms emit.
    const Case cases[] = {
        {"room", 100, 10000, {3, 4}},
        {"room for one", 2, 10000, {2, 2}},
        {"carried with room", 100, 200, {0, 1}},
        {"carried past the cap", 2, 200, {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto e = emitter(c.max);
        e->getLife().setLow(c.life);
        e->getLife().setHigh(c.life);
        e->getDuration().setLow(10000);
        setEmission(*e, 10);
        e->start();
        e->update(0.25f);
        EXPECT_EQ(e->getActiveCount(), c.activeAfterSteps[0]);
        e->update(0.05f);
        EXPECT_EQ(e->getActiveCount(), c.activeAfterSteps[1]);
    }
}

// The first step makes one particle, tops up to two and leaves each 100 - 60 = 40 ms. The second
// step finds two alive, so it adds none, and then ages both past their end: 0. The third tops up
// again from zero, which gives the alternating counts.
TEST_F(ParticleEmitterTest, TheMinimumCountIsToppedUpBeforeParticlesDie) {
    auto e = emitter();
    e->getLife().setLow(100);
    e->getLife().setHigh(100);
    e->setMinParticleCount(2);
    e->start();
    for (int expected : {2, 0, 2, 0}) {
        e->update(0.06f);
        EXPECT_EQ(e->getActiveCount(), expected);
    }
}

// Two steps of 0.4 ms add up to 0.8 ms, less than a whole millisecond, so nothing happens, not
// even the first particle. The third brings the sum to 1.2 ms and a step of 1 ms is taken.
TEST_F(ParticleEmitterTest, StepsShorterThanAMillisecondAccumulate) {
    auto e = emitter();
    e->start();
    e->update(0.0004f);
    e->update(0.0004f);
    EXPECT_EQ(e->getActiveCount(), 0);
    e->update(0.0004f);
    EXPECT_EQ(e->getActiveCount(), 1);
}

// The offset is taken off currentLife alone, so 300 leaves 700 of 1000. An offset of the whole
// life or more is held to leave 1 ms, which is why 999, 1000 and 5000 give the same result. The
// total life stays 1000, so the age fraction counts the offset as time already lived.
TEST_F(ParticleEmitterTest, ALifeOffsetAgesTheParticleAtBirthButNeverKillsIt) {
    const std::pair<float, int32_t> cases[] = {{0, 1000}, {300, 700}, {999, 1}, {1000, 1}, {5000, 1}};
    for (auto [offset, currentLife] : cases) {
        SCOPED_TRACE(offset);
        auto e = emitter();
        e->getLifeOffset().setActive(true);
        e->getLifeOffset().setLow(offset);
        e->getLifeOffset().setHigh(offset);
        e->start();
        // Added by hand with no update, so currentLife still has its value from birth.
        e->addParticle();
        ASSERT_EQ(made(*e).size(), 1u);
        EXPECT_EQ(made(*e)[0]->currentLife, currentLife);
        EXPECT_EQ(made(*e)[0]->life, 1000);
    }
}

// Where particles appear, from the centres of 200 particles spawned at (100, 50).
TEST_F(ParticleEmitterTest, SpawnShapesPlaceParticlesInTheirArea) {
    struct Case {
        std::string name;
        Shape shape;
        float width, height;
        bool edges;
        EllipseSide side;
        // Takes the offset from the emitter and the particle's own angle in degrees, which the two
        // half edges limit to opposite signs.
        std::function<bool(float dx, float dy, float angle)> inside;
    };
    // Coordinates around 100 and 50 carry float rounding, so points on a line or curve are matched
    // within a small tolerance.
    auto near = [](float a, float b) { return std::fabs(a - b) < 2e-3f; };
    const Case cases[] = {
        {"point", Shape::point, 10, 20, false, EllipseSide::both,
         [&](float dx, float dy, float) { return dx == 0 && dy == 0; }},
        {"square", Shape::square, 10, 20, false, EllipseSide::both,
         [](float dx, float dy, float) { return std::fabs(dx) <= 5 && std::fabs(dy) <= 10; }},
        {"line", Shape::line, 10, 20, false, EllipseSide::both,
         [&](float dx, float dy, float) { return dx >= 0 && dx <= 10 && near(dy, 2 * dx); }},
        {"vertical line", Shape::line, 0, 20, false, EllipseSide::both,
         [](float dx, float dy, float) { return dx == 0 && dy >= 0 && dy <= 20; }},
        {"flat ellipse", Shape::ellipse, 10, 0, false, EllipseSide::both,
         [](float dx, float dy, float) { return dx == 0 && dy == 0; }},
        {"ellipse", Shape::ellipse, 20, 10, false, EllipseSide::both,
         [](float dx, float dy, float) { return dx * dx / 100 + dy * dy / 25 <= 1 + 1e-4f; }},
        {"edges", Shape::ellipse, 20, 10, true, EllipseSide::both,
         [&](float dx, float dy, float a) { return near(dx * dx / 100 + dy * dy / 25, 1) && a >= 0 && a < 360; }},
        {"top edge", Shape::ellipse, 20, 10, true, EllipseSide::top,
         [&](float dx, float dy, float a) { return near(dx * dx / 100 + dy * dy / 25, 1) && a > -179 && a <= 0; }},
        {"bottom edge", Shape::ellipse, 20, 10, true, EllipseSide::bottom,
         [&](float dx, float dy, float a) { return near(dx * dx / 100 + dy * dy / 25, 1) && a >= 0 && a < 179; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto e = emitter(200);
        e->getSpawnShape().setShape(c.shape);
        e->getSpawnShape().setEdges(c.edges);
        e->getSpawnShape().setSide(c.side);
        e->getSpawnWidth().setLow(c.width);
        e->getSpawnWidth().setHigh(c.width);
        e->getSpawnHeight().setLow(c.height);
        e->getSpawnHeight().setHigh(c.height);
        e->start();
        e->addParticles(200);
        ASSERT_EQ(made(*e).size(), 200u);
        // Several predicates would also accept particles that all sit at the centre, so the
        // largest distance seen is kept to show that the shape really spreads them.
        float spread = 0;
        for (ParticleEmitter::Particle *p : made(*e)) {
            auto [x, y] = centre(*p);
            float dx = x - 100, dy = y - 50;
            spread = std::max(spread, std::fabs(dx) + std::fabs(dy));
            // An assertion rather than an expectation, so a wrong shape reports one particle and
            // not up to 200.
            ASSERT_TRUE(c.inside(dx, dy, p->angle)) << dx << ", " << dy << " at " << p->angle;
        }
        // Only the point and the flat ellipse keep every particle at the centre.
        EXPECT_EQ(spread > 1, c.shape != Shape::point && c.height != 0);
    }
}

TEST_F(ParticleEmitterTest, TheSameSeedRepeatsAnEffectExactly) {
    auto run = [&] {
        // Seeding inside the lambda puts the generator in the same state for both runs, before the
        // emitter makes its first draw.
        MathUtils::random_().setSeed(7);
        auto e = emitter(50);
        e->getSpawnShape().setShape(Shape::square);
        e->getSpawnWidth().setHigh(30);
        e->getVelocity().setActive(true);
        e->getVelocity().setHigh(10, 40);
        e->getAngle().setActive(true);
        e->getAngle().setHigh(0, 360);
        setEmission(*e, 100);
        e->start();
        std::vector<float> positions;
        // These 160 ms are far below the life of 1000 ms, so no particle has died when made()
        // collects them.
        for (int i = 0; i < 10; i++)
            e->update(0.016f);
        for (ParticleEmitter::Particle *p : made(*e)) {
            positions.push_back(p->getX());
            positions.push_back(p->getY());
        }
        return positions;
    };
    std::vector<float> first = run();
    // Guards against two empty results comparing equal. An interval of 10 ms over 160 ms gives
    // about 16 particles besides the first, and each adds two numbers.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(run(), first);
}

// The frame is the age fraction times the four frames, cut to a whole number: 0.3 * 4 = 1.2 shows
// frame 1 and 0.9 * 4 = 3.6 shows frame 3. Each frame is 4 units larger than the last, so the
// corner must move by 2 on both axes for the centre to stay.
TEST_F(ParticleEmitterTest, AnimatedParticlesShowTheFrameOfTheirAgeCentred) {
    auto e = emitter();
    e->setSprites(Array<Ref<Sprite>>::with({sprite(8), sprite(12), sprite(16), sprite(20)}));
    e->setSpriteMode(Mode::animated);
    e->start();
    e->addParticle();
    // Taken before the first update, which adds another particle in a different slot; the
    // reference goes on following the one added by hand.
    ParticleEmitter::Particle &p = *made(*e)[0];
    auto [x0, y0] = centre(p);
    // Steps to a life fraction of 0.1, 0.3, 0.6 and 0.9 in quarters of four frames.
    const std::pair<float, int> steps[] = {{0.1f, 0}, {0.2f, 1}, {0.3f, 2}, {0.3f, 3}};
    for (auto [step, frame] : steps) {
        SCOPED_TRACE(frame);
        e->update(step);
        EXPECT_EQ(p.frame, frame);
        EXPECT_EQ(p.getWidth(), 8 + 4 * frame);
        EXPECT_EQ(p.getRegionWidth(), 8 + 4 * frame);
        auto [x, y] = centre(p);
        EXPECT_FLOAT_EQ(x, x0);
        EXPECT_FLOAT_EQ(y, y0);
    }
}

// Attached particles are moved by the change in position, here (30, -40), which takes the centre
// from (100, 50) to (130, 10). Loose ones stay where they were born, while the emitter itself
// moves in both cases.
TEST_F(ParticleEmitterTest, AttachedParticlesFollowTheEmitter) {
    for (bool attached : {false, true}) {
        SCOPED_TRACE(attached);
        auto e = emitter();
        e->setAttached(attached);
        e->start();
        e->addParticle();
        e->setPosition(130, 10);
        auto [x, y] = centre(*made(*e)[0]);
        EXPECT_EQ(x, attached ? 130 : 100);
        EXPECT_EQ(y, attached ? 10 : 50);
        EXPECT_EQ(e->getX(), 130);
    }
}

// The last particle has 150 ms and is aged by 50 in its birth step already, so it lives through
// steps three and four and ends with step five.
TEST_F(ParticleEmitterTest, CompletionWaitsForTheLastParticle) {
    auto e = emitter();
    e->getDuration().setLow(100);
    e->getLife().setLow(150);
    e->getLife().setHigh(150);
    setEmission(*e, 20);
    e->start();
    int steps = 0;
    // The bound on steps turns an emitter that never completes into a failed count instead of an
    // endless loop.
    while (!e->isComplete() && steps < 100) {
        e->update(0.05f);
        steps++;
    }
    // 100 ms of emission, then the last particle, born in the third step, dies in the fifth.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(e->getPercentComplete(), 1);

    e->setContinuous(true);
    e->start();
    // These 1000 ms cover ten durations of 100 ms, so the emitter must have restarted its cycle by
    // itself to still have live particles.
    for (int i = 0; i < 20; i++)
        e->update(0.05f);
    EXPECT_FALSE(e->isComplete());
    EXPECT_GT(e->getActiveCount(), 0);
    e->allowCompletion();
    // Three steps of 60 ms make 180 ms, so even a particle born in the first of them passes its
    // life of 150 ms by the third.
    for (int i = 0; i < 3; i++)
        e->update(0.06f);
    EXPECT_TRUE(e->isComplete());
}

// Calling start on a running emitter begins a new cycle and leaves live particles alone, whereas
// reset empties it.
TEST_F(ParticleEmitterTest, ResetClearsParticlesAndStartKeepsThem) {
    auto e = emitter();
    e->start();
    e->addParticles(3);
    e->start();
    EXPECT_EQ(e->getActiveCount(), 3);
    e->reset();
    EXPECT_EQ(e->getActiveCount(), 0);
    // Reset also starts the emitter, so the next whole millisecond brings a first particle with no
    // further call to start.
    e->update(0.001f);
    EXPECT_EQ(e->getActiveCount(), 1);
}

// Premultiplied alpha decides the blend function even when additive is set too; additive then
// shows as an alpha of 0 in the particle's colour. The plain case asks for cleanup but expects no
// extra call, since it has already set the function that cleanup would restore.
TEST_F(ParticleEmitterTest, DrawingSetsTheBlendFunctionAndRestoresItOnlyWhenAsked) {
    struct Case {
        std::string name;
        bool additive, premultiplied, cleansUp;
        std::vector<std::string> calls;
        float alpha;
    };
    const Case cases[] = {
        {"plain", false, false, true, {"blend 770 771", "draw"}, 1},
        {"additive", true, false, true, {"blend 770 1", "draw", "blend 770 771"}, 1},
        {"additive left set", true, false, false, {"blend 770 1", "draw"}, 1},
        {"premultiplied additive", true, true, true, {"blend 1 771", "draw", "blend 770 771"}, 0},
        {"premultiplied", false, true, false, {"blend 1 771", "draw"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto e = emitter();
        e->setAdditive(c.additive);
        e->setPremultipliedAlpha(c.premultiplied);
        e->setCleansUpBlendFunction(c.cleansUp);
        // Red is half so that the check below can tell the tint from white. It must stay 0.5 even
        // where the alpha is written as 0.
        e->getTint().setColors({0.5f, 1, 1});
        e->start();
        // One millisecond is enough to make the first particle, hence a single draw in each
        // expected list.
        e->update(0.001f);
        test::RecordingBatch batch;
        e->draw(batch);
        EXPECT_EQ(batch.names(), c.calls);
        Color &color = made(*e)[0]->getColor();
        EXPECT_EQ(color.a, c.alpha);
        EXPECT_EQ(color.r, 0.5f);
    }
}

// Particles made in a drawing pass are not aged until the next one. The three therefore have 100 -
// 60 = 40 ms left after the second pass and still count; ageing them at birth as well would have
// ended them there. The blend calls appear even in the pass with nothing to draw, and show that a
// new emitter is additive and restores the function by default.
TEST_F(ParticleEmitterTest, DrawingWhileSteppingCountsOnlyTheParticlesItDrew) {
    auto e = emitter(4);
    e->getLife().setLow(100);
    e->getLife().setHigh(100);
    e->setMinParticleCount(2);
    e->start();
    test::RecordingBatch batch;
    // The first pass draws nothing, adds the first particle and then tops up to the minimum as if none were
    // alive; the next draws those three.
    e->draw(batch, 0.06f);
    EXPECT_EQ(e->getActiveCount(), 3);
    e->draw(batch, 0.06f);
    EXPECT_EQ(e->getActiveCount(), 3);
    EXPECT_EQ(batch.names(), (std::vector<std::string>{"blend 770 1", "blend 770 771", "blend 770 1", "draw", "draw",
                                                       "draw", "blend 770 771"}));
}

// The arguments are the wanted state, not a toggle: asking for (true, false) twice leaves the
// particle flipped once. Live particles change at once.
TEST_F(ParticleEmitterTest, FlippingMirrorsOnlyTheAxesThatChange) {
    auto e = emitter();
    e->start();
    e->addParticle();
    ParticleEmitter::Particle &p = *made(*e)[0];
    const std::tuple<bool, bool, bool, bool> steps[] = {{true, false, true, false},
                                                        {true, false, true, false},
                                                        {true, true, true, true},
                                                        {false, true, false, true},
                                                        {false, false, false, false}};
    for (auto [flipX, flipY, shownX, shownY] : steps) {
        e->setFlip(flipX, flipY);
        EXPECT_EQ(p.isFlipX(), shownX);
        EXPECT_EQ(p.isFlipY(), shownY);
    }
    e->setFlip(true, false);
    // The emitter keeps the flip and gives it to particles made later.
    e->addParticle();
    EXPECT_TRUE(made(*e)[1]->isFlipX());
}

// The ends are negated where they stand and are not swapped, so a low range of 10 to 20 starts at
// -10, and its minimum is then the larger number.
TEST_F(ParticleEmitterTest, FlippingVerticallyNegatesTheVerticalMotionOnly) {
    auto e = emitter();
    e->getAngle().setLow(10, 20);
    e->getAngle().setHigh(30, 40);
    e->getGravity().setHigh(-5);
    e->getWind().setHigh(3);
    e->getRotation().setLow(45);
    e->getYOffsetValue().setLow(2, 4);
    e->flipY();
    EXPECT_EQ(e->getAngle().getLowMin(), -10);
    EXPECT_EQ(e->getAngle().getHighMax(), -40);
    EXPECT_EQ(e->getGravity().getHighMin(), 5);
    EXPECT_EQ(e->getRotation().getLowMax(), -45);
    EXPECT_EQ(e->getYOffsetValue().getLowMax(), -4);
    EXPECT_EQ(e->getWind().getHighMin(), 3);
}

// The horizontal offset goes with size and not with motion: 10 * 2 = 20 puts the second particle
// at 120, where the motion factor 3 would give 130. Velocity is multiplied by 3, from 7 to 21,
// although it is not active.
TEST_F(ParticleEmitterTest, ScalingChangesRangesOfNewParticlesOnly) {
    auto e = emitter();
    e->getXOffsetValue().setActive(true);
    e->getXOffsetValue().setLow(10);
    e->getVelocity().setHigh(7);
    // A factor of 1 must leave the ranges as they were.
    e->scaleSize(1);
    e->scaleMotion(1);
    EXPECT_EQ(e->getXScale().getLowMin(), 8);
    e->start();
    e->addParticle();
    e->scaleSize(2);
    e->scaleMotion(3);
    e->addParticle();
    std::vector<ParticleEmitter::Particle *> particles = made(*e);
    EXPECT_EQ(particles[0]->getScaleX(), 1);
    EXPECT_EQ(particles[1]->getScaleX(), 2);
    EXPECT_EQ(centre(*particles[0]).first, 110);
    EXPECT_EQ(centre(*particles[1]).first, 120);
    EXPECT_EQ(e->getVelocity().getHighMax(), 21);
}

// The copy takes settings and not state: no particles, and no flip, as its first new particle
// shows.
TEST_F(ParticleEmitterTest, ACopyStartsEmptyWithTheSameImagesAndPlace) {
    auto e = emitter();
    e->setName("spark");
    e->getImagePaths()->add("spark.png");
    e->getXOffsetValue().setActive(true);
    // The accessor gives the offset as a plain ranged value, but the object behind it also has a
    // high range, which the cast makes reachable.
    auto &offset = static_cast<ParticleEmitter::ScaledNumericValue &>(e->getXOffsetValue());
    offset.setLow(1);
    offset.setHigh(9);
    e->setFlip(true, false);
    e->start();
    e->addParticle();
    auto copy = make<ParticleEmitter>(*e);
    EXPECT_EQ(copy->getName(), "spark");
    EXPECT_EQ(copy->getActiveCount(), 0);
    EXPECT_TRUE(copy->getParticles().empty());
    EXPECT_EQ(copy->getSprites()->first(), e->getSprites()->first());
    // The copy has its own list holding the same sprites, so changing one emitter's list leaves
    // the other's alone.
    EXPECT_NE(copy->getSprites(), e->getSprites());
    EXPECT_EQ(copy->getImagePaths()->first(), "spark.png");
    EXPECT_EQ(copy->getX(), 100);
    EXPECT_EQ(copy->getLife().getHighMax(), 1000);
    // The offsets are copied through their ranged slot: the low range only.
    auto &copied = static_cast<ParticleEmitter::ScaledNumericValue &>(copy->getXOffsetValue());
    EXPECT_TRUE(copied.isActive());
    EXPECT_EQ(copied.getLowMin(), 1);
    EXPECT_EQ(copied.getHighMin(), 0);
    copy->start();
    copy->addParticle();
    EXPECT_FALSE(made(*copy)[0]->isFlipX());
}

// The check with a helpful message sits in preAllocateParticles; addParticle fails wherever the
// current mode first misses a sprite. The default mode asks the empty list for its first entry,
// and random mode gets a null sprite and fails when copying it.
TEST_F(ParticleEmitterTest, MissingImagesAreReportedWhenParticlesAreMade) {
    auto e = emitter();
    e->setSprites(make<Array<Ref<Sprite>>>());
    EXPECT_EQ(test::errorMessageOf([&] { e->preAllocateParticles(); }),
              "ParticleEmitter.setSprites() must have been called before preAllocateParticles()");
    e->start();
    EXPECT_EQ(test::errorMessageOf([&] { e->addParticle(); }), "Array is empty.");
    e->setSpriteMode(Mode::random);
    EXPECT_EQ(test::errorMessageOf([&] { e->addParticle(); }), "sprite cannot be null.");
    // The failed calls must not count a particle that was never made.
    EXPECT_EQ(e->getActiveCount(), 0);
    e->setSprites(Array<Ref<Sprite>>::with({sprite(8)}));
    e->preAllocateParticles();
    EXPECT_EQ(e->getParticles().size(), 16u);
}

// Each particle reaches 4 units around its centre, so the box runs from 100 - 4 = 96 to 200 + 4 =
// 204 across, and from 46 to 74 upwards. The first particle isn't attached and stays at its place
// when the emitter moves.
TEST_F(ParticleEmitterTest, TheBoundingBoxHoldsTheLiveParticles) {
    auto e = emitter();
    e->start();
    e->addParticle();
    e->setPosition(200, 70);
    e->addParticle();
    const BoundingBox &box = e->getBoundingBox();
    EXPECT_EQ(box.min.x, 96);
    EXPECT_EQ(box.min.y, 46);
    EXPECT_EQ(box.max.x, 204);
    EXPECT_EQ(box.max.y, 74);
    // The same box object is returned each time, so a caller who wants to keep the numbers should
    // copy them.
    EXPECT_EQ(&e->getBoundingBox(), &box);
}

} // namespace
} // namespace vuz
