/*
 * Tests an actor that runs a particle effect on a stage. Acting only gathers time; drawing moves
 * the effect to the actor, steps it by the gathered time and paints it, so the tests that watch it
 * through the stage need both calls. Most effects are built in code with known lifetimes and
 * sizes, and the disposal test saves one to a folder and loads it back to get real textures. The
 * tests also follow completion, restarting, scaling and who owns a loaded effect.
 */
#include "vuz/scenes/scene2d/ui/ParticleEffectActor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/TempDir.h"
#include "support/scene/SceneFixture.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/ParticleEffect.h"
#include "vuz/graphics/g2d/ParticleEmitterValues.h"
#include "vuz/utils/StringWriter.h"

namespace vuz {
namespace {

// Effect actors on the test stage, drawing into its recording batch.
class ParticleEffectActorTest : public test::SceneTest {
protected:
    // One emitter without emission: its first particle lives lifeMillis, with an image path for file loads.
    static Ref<ParticleEffect> effect(float lifeMillis = 1000, float durationMillis = 1000) {
        auto emitter = make<ParticleEmitter>();
        emitter->setMaxParticleCount(4);
        // Durations and lifetimes are in milliseconds, while act and update take seconds.
        emitter->getDuration().setLow(durationMillis);
        emitter->getLife().setHigh(lifeMillis);
        // The size 4 and the velocity 10 are the base values that the scaling tests multiply.
        emitter->getXScale().setHigh(4);
        emitter->getVelocity().setHigh(10);
        emitter->getImagePaths()->add("dot.png");
        auto sprite = make<Sprite>();
        sprite->setBounds(0, 0, 4, 4);
        // Sprites set directly let the emitter run without loading any image.
        emitter->setSprites(Array<Ref<Sprite>>::with({sprite}));
        auto effect = make<ParticleEffect>();
        effect->getEmitters().add(emitter);
        return effect;
    }
    static ParticleEmitter &emitterOf(ParticleEffectActor &actor) { return *actor.getEffect()->getEmitters().first(); }
    int draws() const {
        std::vector<std::string> names = batch->names();
        // Other calls recorded by the batch are passed over.
        return static_cast<int>(std::count(names.begin(), names.end(), "draw"));
    }

    // An effect file and its image in a temporary folder.
    Ref<FileHandle> effectFile() {
        StringWriter text;
        // The saved text names dot.png, so the image must be written under that name in the folder
        // later given for the images. A second call in the same test writes the same two files
        // again.
        effect()->save(text);
        auto file = make<FileHandle>((dir.path() / "dot.p").string());
        file->writeString(text.toString(), false);
        PixmapIO::writePNG(make<FileHandle>((dir.path() / "dot.png").string()),
                           *make<Pixmap>(4, 4, Pixmap::Format::RGBA8888));
        return file;
    }

    test::TempDir dir;
};

TEST_F(ParticleEffectActorTest, TimeGathersInActAndStepsTheEffectWhereTheActorIsDrawn) {
    auto actor = make<ParticleEffectActor>(effect(), false);
    stage->addActor(actor);
    actor->start();
    for (int i = 0; i < 3; i++)
        stage->act(1 / 60.0f);
    // Three acts without a draw have emitted nothing yet.
    EXPECT_EQ(emitterOf(*actor).getActiveCount(), 0);
    // Moved after the acts but before the draw: the effect must take the place the actor has when
    // drawn.
    actor->setPosition(30, 40);
    stage->draw();
    ParticleEmitter &emitter = emitterOf(*actor);
    ASSERT_EQ(emitter.getActiveCount(), 1);
    ParticleEmitter::Particle &particle = *emitter.getParticles()[0];
    // One draw uses up all three steps: 3 / 60 s is 50 ms, leaving 950 of the 1000.
    EXPECT_EQ(particle.currentLife, 1000 - 50);
    // The particle's position is the lower left corner of its 4 by 4 sprite, so adding 2 gives the
    // centre.
    EXPECT_EQ(particle.getX() + 2, 30);
    EXPECT_EQ(particle.getY() + 2, 40);
    EXPECT_EQ(draws(), 1);
    EXPECT_EQ(emitter.getX(), 30);
}

TEST_F(ParticleEffectActorTest, ItStopsDrawingOnceCompleteAndMayLeaveItsParent) {
    for (bool autoRemove : {false, true}) {
        SCOPED_TRACE(autoRemove);
        // The particle lives 30 ms and the emitter lasts 20 ms; the five frames of 20 ms below
        // outlast both.
        auto actor = make<ParticleEffectActor>(effect(30, 20), false);
        EXPECT_EQ(&actor->setAutoRemove(autoRemove), actor.get());
        stage->addActor(actor);
        EXPECT_FALSE(actor->isRunning());
        actor->start();
        EXPECT_TRUE(actor->isRunning());
        for (int frame = 0; frame < 5; frame++) {
            stage->act(0.02f);
            stage->draw();
        }
        EXPECT_TRUE(actor->getEffect()->isComplete());
        EXPECT_FALSE(actor->isRunning());
        // Both actors stop running, but only the one with autoRemove leaves the stage by itself.
        EXPECT_EQ(actor->getParent() != nullptr, !autoRemove);
        actor->remove();
    }
}

TEST_F(ParticleEffectActorTest, StartResetsTheEffectOnlyWhenAsked) {
    for (bool resetOnStart : {false, true}) {
        SCOPED_TRACE(resetOnStart);
        auto actor = make<ParticleEffectActor>(effect(), resetOnStart);
        // Scaled on the effect itself, not through the actor, which turns the size 4 into 8.
        actor->getEffect()->scaleEffect(2);
        actor->start();
        // This step emits the first particle, giving the second start something to clear or to
        // keep.
        actor->getEffect()->update(0.01f);
        actor->start();
        EXPECT_EQ(emitterOf(*actor).getActiveCount(), resetOnStart ? 0 : 1);
        // The size is 8 in both passes, so the reset on start clears particles without undoing the
        // scale.
        EXPECT_EQ(emitterOf(*actor).getXScale().getHighMax(), 8);
    }
}

// A new scale replaces the one applied before: the effect is as large as the actor's scale says.
TEST_F(ParticleEffectActorTest, TheEffectTakesTheActorsScale) {
    auto actor = make<ParticleEffectActor>(effect(), false);
    ParticleEmitter &emitter = emitterOf(*actor);
    // Each row holds scaleX, scaleY, then the expected size and velocity. Size follows scaleX and
    // velocity scaleY. Going from 2 to 3 gives 4 * 3 = 12, not 4 * 2 * 3 = 24. A scale of 0 leaves
    // the values of the row before, so the last row can still get back to 4 and 10.
    const std::tuple<float, float, float, float> steps[] = {
        {2, 3, 8, 30}, {3, 3, 12, 30}, {1, 0.5f, 4, 5}, {0, 0, 4, 5}, {1, 1, 4, 10}};
    for (auto [scaleX, scaleY, size, velocity] : steps) {
        SCOPED_TRACE(scaleX);
        actor->setScale(scaleX, scaleY);
        EXPECT_FLOAT_EQ(emitter.getXScale().getHighMax(), size);
        EXPECT_FLOAT_EQ(emitter.getVelocity().getHighMax(), velocity);
    }
}

TEST_F(ParticleEffectActorTest, OnlyAnEffectTheActorLoadedIsDisposedWithIt) {
    auto loaded = make<ParticleEffectActor>(effectFile(), make<FileHandle>(dir.path().string()));
    // Holding the texture keeps its handle readable after the actor is disposed. The handle is
    // nonzero while the texture is live and 0 once it is disposed.
    Ref<Texture> own = emitterOf(*loaded).getSprites()->first()->getTexture();
    EXPECT_NE(own->getTextureObjectHandle(), 0);

    auto given = make<ParticleEffect>();
    given->load(effectFile(), make<FileHandle>(dir.path().string()));
    auto over = make<ParticleEffectActor>(given, false);
    // This actor was handed its effect, so disposing it must leave the texture alive and the
    // effect able to emit.
    over->dispose();
    Ref<Texture> kept = given->getEmitters().first()->getSprites()->first()->getTexture();
    EXPECT_NE(kept->getTextureObjectHandle(), 0);
    given->start();
    given->update(0.01f);
    EXPECT_EQ(given->getEmitters().first()->getActiveCount(), 1);

    loaded->dispose();
    EXPECT_EQ(own->getTextureObjectHandle(), 0);
    // The effect made here stays the test's own to dispose.
    given->dispose();
}

} // namespace
} // namespace vuz
