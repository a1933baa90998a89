#pragma once
// The frame driver of 3D particles: it holds the batches and the running effects, updates and draws the
// effects between the batches' begin and end, and yields the batches' renderables. It owns neither.
//
//     system.update(dt); system.begin(); system.draw(); system.end(); system.getRenderables(out, pool);

#include "vuz/graphics/g3d/RenderableProvider.h"
#include "vuz/graphics/g3d/particles/ParticleEffect.h"
#include "vuz/graphics/g3d/particles/batches/ParticleBatch.h"

namespace vuz::particles {

class ParticleSystem : public Object, public RenderableProvider {
public:
    Array<Ref<ParticleBatch>> batches;
    Array<Ref<ParticleEffect>> effects;

    virtual void add(const Ref<ParticleBatch> &batch) { batches.add(batch); }
    virtual void add(const Ref<ParticleEffect> &effect) { effects.add(effect); }
    // The first entry that is that very effect.
    virtual void remove(const Ref<ParticleEffect> &effect);
    virtual void removeAll() { effects.clear(); }
    virtual void update();
    virtual void update(float deltaTime);
    virtual void updateAndDraw();
    virtual void updateAndDraw(float deltaTime);
    virtual void begin();
    virtual void draw();
    virtual void end();
    void getRenderables(Array<Ref<Renderable>> &out, Pool &pool) override;
    virtual Array<Ref<ParticleBatch>> &getBatches() { return batches; }

    // The shared system, made on first use; reset drops it (tests).
    static ParticleSystem &get();
    static void reset();
};

} // namespace vuz::particles
