/*
 * Passes each frame call on in list order: updating and drawing go to the effects, while begin,
 * end and the collecting of renderables go to the batches. Drawing belongs between begin and end,
 * because the batches drop the previously gathered particles in begin and a buffered batch builds
 * its vertices in end.
 */
#include "vuz/graphics/g3d/particles/ParticleSystem.h"

namespace vuz::particles {

void ParticleSystem::remove(const Ref<ParticleEffect> &effect) {
    const int32_t index = effects.indexOf(effect, true);
    // An effect that is not in the list is ignored.
    if (index > -1) effects.removeIndex(index);
}

void ParticleSystem::update() {
    for (const Ref<ParticleEffect> &effect : effects)
        effect->update();
}
void ParticleSystem::update(float deltaTime) {
    for (const Ref<ParticleEffect> &effect : effects)
        effect->update(deltaTime);
}
void ParticleSystem::updateAndDraw() {
    // Each effect is drawn before the next one is updated.
    for (const Ref<ParticleEffect> &effect : effects) {
        effect->update();
        effect->draw();
    }
}
void ParticleSystem::updateAndDraw(float deltaTime) {
    for (const Ref<ParticleEffect> &effect : effects) {
        effect->update(deltaTime);
        effect->draw();
    }
}
void ParticleSystem::begin() {
    for (const Ref<ParticleBatch> &batch : batches)
        batch->begin();
}
void ParticleSystem::draw() {
    for (const Ref<ParticleEffect> &effect : effects)
        effect->draw();
}
void ParticleSystem::end() {
    for (const Ref<ParticleBatch> &batch : batches)
        batch->end();
}
void ParticleSystem::getRenderables(Array<Ref<Renderable>> &out, Pool &pool) {
    for (const Ref<ParticleBatch> &batch : batches)
        batch->getRenderables(out, pool);
}

namespace {
Ref<ParticleSystem> &sharedSystem() {
    static Ref<ParticleSystem> instance;
    return instance;
}
} // namespace

ParticleSystem &ParticleSystem::get() {
    // After a reset this makes a new, empty system, so a reference obtained earlier must not be
    // kept across it.
    if (!sharedSystem()) sharedSystem() = make<ParticleSystem>();
    return *sharedSystem();
}
void ParticleSystem::reset() { sharedSystem().reset(); }

} // namespace vuz::particles
