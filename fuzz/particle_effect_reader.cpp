// Feeds arbitrary text to the 2D particle effect reader: it must either read a complete effect or refuse it
// with an engine error. An effect it reads must then start, step and draw without any error at all.
#include <cstddef>
#include <cstdint>

#include "MemoryFile.h"
#include "support/gl/RecordingBatch.h"
#include "vuz/graphics/g2d/ParticleEffect.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/Exceptions.h"

using namespace vuz;

// A lower count limit than the engine's keeps each run short while the file's counts still reach the check and
// the pool as they were read.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    ParticleEmitter::maxParticleCountLimit = 2048;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    auto effect = make<ParticleEffect>();
    try {
        effect->loadEmitters(make<fuzz::MemoryFile>("fuzz.p", data, size));
    } catch (const Exception &) {
        // Any engine error is an accepted refusal; anything else (a crash, a sanitizer report, a foreign
        // exception) is a find.
        return 0;
    }
    // Images of two sizes without textures (there is no GL here), so frames cannot change regions: animated
    // emitters run as single-image ones.
    auto small = make<Sprite>();
    small->setBounds(0, 0, 4, 4);
    auto large = make<Sprite>();
    large->setBounds(0, 0, 6, 2);
    MathUtils::random_().setSeed(static_cast<int64_t>(size));
    for (const Ref<ParticleEmitter> &emitter : effect->getEmitters()) {
        if (emitter->getSpriteMode() == ParticleEmitter::SpriteMode::animated)
            emitter->setSpriteMode(ParticleEmitter::SpriteMode::single);
        emitter->setSprites(Array<Ref<Sprite>>::with({small, large}));
    }
    auto batch = make<test::RecordingBatch>();
    effect->setPosition(10, 20);
    effect->start();
    for (int frame = 0; frame < 8; frame++) {
        effect->update(0.037f);
        effect->draw(*batch, 0.021f);
        effect->getBoundingBox();
        batch->calls.clear();
    }
    effect->allowCompletion();
    effect->scaleEffect(2, 0.5f);
    effect->reset();
    effect->draw(*batch, 0.5f);
    return 0;
}
