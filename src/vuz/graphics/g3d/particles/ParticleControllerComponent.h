#pragma once
// The common base of a controller's emitter, influencers and renderer: the hooks the controller calls, each
// doing nothing by default, and the scratch objects all components share (main thread only).

#include "vuz/graphics/g3d/particles/ResourceData.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Quaternion.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Disposable.h"

namespace vuz::particles {

class ParticleController;

class ParticleControllerComponent : public Object,
                                    public Disposable,
                                    public Json::Serializable,
                                    public ResourceData::Configurable {
public:
    static inline Vector3 TMP_V1, TMP_V2, TMP_V3, TMP_V4, TMP_V5, TMP_V6;
    static inline Quaternion TMP_Q, TMP_Q2;
    static inline Matrix3 TMP_M3;
    static inline Matrix4 TMP_M4;

    // The controller the component is bound to, set by set(controller).
    ParticleController *controller = nullptr;

    virtual void activateParticles(int32_t startIndex, int32_t count) {
        (void)startIndex;
        (void)count;
    }
    virtual void killParticles(int32_t startIndex, int32_t count) {
        (void)startIndex;
        (void)count;
    }
    virtual void update() {}
    virtual void init() {}
    virtual void start() {}
    virtual void end() {}
    void dispose() override {}
    // A new component of the same kind with the same settings and no controller.
    virtual Ref<ParticleControllerComponent> copy() = 0;
    virtual void allocateChannels() {}
    virtual void set(ParticleController &particleController) { controller = &particleController; }
    void save(AssetManager &, ResourceData &) override {}
    void load(AssetManager &, ResourceData &) override {}
    void write(Json &) override {}
    void read(Json &, const Ref<JsonValue> &) override {}
};

} // namespace vuz::particles
