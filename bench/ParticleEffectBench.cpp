// A 2D particle effect of 10^4 live particles stepped and drawn each frame (scale, velocity, angle, gravity,
// tint and transparency curves all in use) beside the sprite batch alone drawing the same 10^4 quads, so that
// the effect's own cost shows. Each frame ends with glFinish, on a headless ES 2.0 context;
// every benchmark warms up for a second and reports medians of five runs.
//
//     build/release/bench/ParticleEffectBench

#include <benchmark/benchmark.h>

#include <vector>

#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/ParticleEffect.h"
#include "vuz/graphics/g2d/ParticleEmitterValues.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/TimeUtils.h"

// After the engine's headers, whose GL constants share the C header's macro names.
#include <GLES2/gl2.h>

using namespace vuz;

namespace {

constexpr int SIZE = 256;
constexpr int PARTICLES = 10000;

struct Scene {
    test::GLContext context{test::GLContext::ES2, SIZE, SIZE};
    test::TestGraphics graphics{SIZE, SIZE};
    Ref<Texture> image = make<Texture>(make<Pixmap>(8, 8, Pixmap::Format::RGBA8888), false);
    Ref<SpriteBatch> batch = make<SpriteBatch>(8191);
    Scene() {
        Matrix4 projection;
        batch->setProjectionMatrix(projection.setToOrtho2D(0, 0, SIZE, SIZE));
    }
};

Scene &scene() {
    static Scene instance;
    return instance;
}

// Runs the frame for a second before the timed runs, as the library of this system offers no warm-up.
template <class Frame> void warmUp(Frame &&frame) {
    int64_t end = TimeUtils::millis() + 1000;
    while (TimeUtils::millis() < end)
        frame();
}

Ref<ParticleEffect> fountain(const Ref<Texture> &image) {
    auto emitter = make<ParticleEmitter>();
    emitter->setMaxParticleCount(PARTICLES);
    emitter->setMinParticleCount(PARTICLES);
    emitter->setContinuous(true);
    emitter->getDuration().setLow(1000);
    emitter->getLife().setHigh(1.0E9f);
    emitter->getSpawnShape().setShape(ParticleEmitter::SpawnShape::square);
    emitter->getSpawnWidth().setHigh(200);
    emitter->getSpawnHeight().setHigh(200);
    emitter->getXScale().setHigh(4, 8);
    emitter->getXScale().setScaling({1, 0.5f});
    emitter->getXScale().setTimeline({0, 1});
    emitter->getVelocity().setActive(true);
    emitter->getVelocity().setHigh(0.1f, 1);
    emitter->getAngle().setActive(true);
    emitter->getAngle().setHigh(0, 360);
    emitter->getAngle().setScaling({0, 1});
    emitter->getAngle().setTimeline({0, 1});
    emitter->getGravity().setActive(true);
    emitter->getGravity().setHigh(-0.1f);
    emitter->getTint().setColors({1, 0.8f, 0.2f, 1, 0.1f, 0});
    emitter->getTint().setTimeline({0, 1});
    emitter->getTransparency().setHigh(1);
    emitter->getTransparency().setScaling({1, 0});
    emitter->getTransparency().setTimeline({0, 1});
    emitter->setSprites(Array<Ref<Sprite>>::with({make<Sprite>(image)}));
    auto effect = make<ParticleEffect>();
    effect->getEmitters().add(emitter);
    effect->setPosition(SIZE / 2.0f, SIZE / 2.0f);
    effect->start();
    return effect;
}

void BM_EffectUpdateAndDraw(benchmark::State &state) {
    Scene &s = scene();
    MathUtils::random_().setSeed(39);
    Ref<ParticleEffect> effect = fountain(s.image);
    auto frame = [&] {
        s.batch->begin();
        effect->draw(*s.batch, 1 / 60.0f);
        s.batch->end();
        glFinish();
    };
    warmUp(frame);
    if (effect->getEmitters().first()->getActiveCount() != PARTICLES) state.SkipWithError("particles died");
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}

// The same quads as the effect draws after its warm-up (copies of its particles' sprites: place, size, scale,
// colour), drawn with the effect's blend function and nothing else.
void BM_BatchAlone(benchmark::State &state) {
    Scene &s = scene();
    MathUtils::random_().setSeed(39);
    Ref<ParticleEffect> effect = fountain(s.image);
    warmUp([&] {
        s.batch->begin();
        effect->draw(*s.batch, 1 / 60.0f);
        s.batch->end();
    });
    std::vector<Ref<Sprite>> sprites;
    for (const auto &particle : effect->getEmitters().first()->getParticles())
        sprites.push_back(make<Sprite>(particle.get()));
    if (sprites.size() != PARTICLES) state.SkipWithError("particles died");
    auto frame = [&] {
        s.batch->begin();
        s.batch->setBlendFunction(GL_SRC_ALPHA, GL_ONE);
        for (const Ref<Sprite> &sprite : sprites)
            sprite->draw(*s.batch);
        s.batch->setBlendFunction(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        s.batch->end();
        glFinish();
    };
    warmUp(frame);
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}

} // namespace

BENCHMARK(BM_BatchAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectUpdateAndDraw)->Unit(benchmark::kMillisecond);
