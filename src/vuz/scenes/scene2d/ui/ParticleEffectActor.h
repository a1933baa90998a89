#pragma once
// Puts a 2D particle effect into the scene graph: the effect follows the actor's position and scale, advances
// with the stage's time and is drawn in the actor's place. Time is gathered in act() and applied in draw(), so
// the effect is stepped at the position the actor has when it is drawn.
//
// Usage: auto actor = make<ParticleEffectActor>(file, imagesDir); stage->addActor(actor); actor->start();

#include "vuz/scenes/scene2d/ui/Widget.h"
#include "vuz/utils/Disposable.h"

namespace vuz {

class FileHandle;
class ParticleEffect;
class TextureAtlas;

class ParticleEffectActor : public Widget, public Disposable {
public:
    // Construction: over the caller's effect, which the actor does not own; or a new effect, owned, read
    // from the effect file with its images from an atlas or a folder.
    ParticleEffectActor(Ref<ParticleEffect> particleEffect, bool resetOnStart);
    ParticleEffectActor(const Ref<FileHandle> &effectFile, const TextureAtlas &atlas);
    ParticleEffectActor(const Ref<FileHandle> &effectFile, const Ref<FileHandle> &imagesDir);
    ~ParticleEffectActor() override;

    // Runs the effect, reset first (its scale kept) when asked to.
    void start();
    bool isResetOnStart() const { return resetOnStart_; }
    ParticleEffectActor &setResetOnStart(bool resetOnStart);
    // Removes the actor from its parent once the effect is complete.
    bool isAutoRemove() const { return autoRemove_; }
    ParticleEffectActor &setAutoRemove(bool autoRemove);
    bool isRunning() const { return isRunning_; }
    const Ref<ParticleEffect> &getEffect() const { return particleEffect_; }
    // Marks the effect as running and nothing more.
    void cancel() { isRunning_ = true; }
    // Continuous emitters finish their cycle.
    void allowCompletion();
    // Disposes the effect only when the actor owns it.
    void dispose() override;

    void act(float delta) override;
    // Places and steps the effect, then draws it while it runs; parent alpha and colour are not applied.
    void draw(Batch &batch, float parentAlpha) override;

protected:
    // Scales the effect's sizes by the actor's x and y scale and its motion by the y scale.
    void scaleChanged() override;

private:
    Ref<ParticleEffect> particleEffect_;
    float lastDelta_ = 0;
    bool isRunning_ = false;
    bool ownsEffect_ = false;
    bool resetOnStart_ = false;
    bool autoRemove_ = false;
    // The scale already applied to the effect, so that a new scale replaces it rather than compounding.
    float appliedScaleX_ = 1, appliedScaleY_ = 1;
};

} // namespace vuz
