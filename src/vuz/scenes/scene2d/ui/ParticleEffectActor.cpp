/*
 * Lets a particle effect live in the stage as a widget. act() only adds up elapsed time; draw()
 * moves the effect to the actor, applies that time and draws while the effect is running. start()
 * must be called before anything is drawn, and dispose() releases the effect only if the actor
 * created it.
 */
#include "vuz/scenes/scene2d/ui/ParticleEffectActor.h"

#include "vuz/files/FileHandle.h"
#include "vuz/graphics/g2d/ParticleEffect.h"
#include "vuz/graphics/g2d/TextureAtlas.h"

namespace vuz {

ParticleEffectActor::ParticleEffectActor(Ref<ParticleEffect> particleEffect, bool resetOnStart)
    : particleEffect_(std::move(particleEffect)), resetOnStart_(resetOnStart) {
    // Tests the member, because the parameter has already been moved from.
    if (!particleEffect_) throw ArgumentException("particleEffect cannot be null.");
}

ParticleEffectActor::ParticleEffectActor(const Ref<FileHandle> &effectFile, const TextureAtlas &atlas)
    : particleEffect_(make<ParticleEffect>()), ownsEffect_(true) {
    particleEffect_->load(effectFile, atlas);
}

ParticleEffectActor::ParticleEffectActor(const Ref<FileHandle> &effectFile, const Ref<FileHandle> &imagesDir)
    : particleEffect_(make<ParticleEffect>()), ownsEffect_(true) {
    try {
        particleEffect_->load(effectFile, imagesDir);
    } catch (...) {
        // The images read before the failure belong to no one else.
        particleEffect_->dispose();
        throw;
    }
}

ParticleEffectActor::~ParticleEffectActor() = default;

void ParticleEffectActor::start() {
    isRunning_ = true;
    // The reset has to come before start(), or it would undo the start.
    if (resetOnStart_) particleEffect_->reset(false);
    particleEffect_->start();
}

ParticleEffectActor &ParticleEffectActor::setResetOnStart(bool resetOnStart) {
    resetOnStart_ = resetOnStart;
    return *this;
}

ParticleEffectActor &ParticleEffectActor::setAutoRemove(bool autoRemove) {
    autoRemove_ = autoRemove;
    return *this;
}

void ParticleEffectActor::allowCompletion() {
    particleEffect_->allowCompletion();
}

// The destructor does not call this, so the owner of the actor has to.
void ParticleEffectActor::dispose() {
    if (ownsEffect_) particleEffect_->dispose();
}

void ParticleEffectActor::act(float delta) {
    Widget::act(delta);
    // Several calls between two draws add up: two of 0.016 s lead to one update of 0.032 s.
    lastDelta_ += delta;
    if (autoRemove_ && particleEffect_->isComplete()) remove();
}

void ParticleEffectActor::draw(Batch &batch, float) {
    validate();
    particleEffect_->setPosition(getX(), getY());
    // The position is set first, so this step runs at the current place. Clearing the sum keeps
    // the same time from being applied twice.
    if (lastDelta_ > 0) {
        particleEffect_->update(lastDelta_);
        lastDelta_ = 0;
    }
    if (isRunning_) {
        particleEffect_->draw(batch);
        // Evaluated after drawing, so the completing frame is still shown.
        isRunning_ = !particleEffect_->isComplete();
    }
}

void ParticleEffectActor::scaleChanged() {
    Widget::scaleChanged();
    // The effect's factors multiply: apply only the change since the last scale. An axis at 0 would lose the
    // effect's sizes for good, so it keeps the last scale it had.
    float scaleX = getScaleX() != 0 ? getScaleX() : appliedScaleX_;
    float scaleY = getScaleY() != 0 ? getScaleY() : appliedScaleY_;
    // Going from scale 2 to 3 applies 3 / 2 = 1.5. An axis at 0 gives a change of 1. The applied
    // scales start at 1 and never become 0, so the divisions hold.
    float changeX = scaleX / appliedScaleX_, changeY = scaleY / appliedScaleY_;
    appliedScaleX_ = scaleX;
    appliedScaleY_ = scaleY;
    particleEffect_->scaleEffect(changeX, changeY, changeY);
}

} // namespace vuz
