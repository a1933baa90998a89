#pragma once
// One particle system of a 3D effect: an emitter, an ordered list of influencers and a renderer working on
// the controller's own particle store, under the controller's world transform. It fixes the order of every
// call to its components: emitter, influencers in list order, renderer.
//
//     auto controller = make<ParticleController>("smoke", emitter, renderer, {spawn, color});
//     controller->init(); controller->start();
//     controller->update(dt); controller->draw();   // per frame, between the batches' begin and end

#include <initializer_list>
#include <optional>
#include <string>

#include "vuz/graphics/g3d/particles/ParallelArray.h"
#include "vuz/graphics/g3d/particles/ParticleChannels.h"
#include "vuz/graphics/g3d/particles/emitters/Emitter.h"
#include "vuz/graphics/g3d/particles/influencers/Influencer.h"
#include "vuz/graphics/g3d/particles/renderers/ParticleControllerRenderer.h"
#include "vuz/math/collision/BoundingBox.h"

namespace vuz::particles {

class ParticleController : public Object, public Json::Serializable, public ResourceData::Configurable {
public:
    static constexpr float DEFAULT_TIME_STEP = 1.0f / 60;

    std::string name;
    Ref<Emitter> emitter;
    Array<Ref<Influencer>> influencers{true, 3};
    Ref<ParticleControllerRenderer> renderer;
    // None until the first allocateChannels.
    Ref<ParallelArray> particles;
    ParticleChannels particleChannels;
    Matrix4 transform;
    // The scale factors of transform.
    Vector3 scale_{1, 1, 1};
    std::optional<BoundingBox> boundingBox;
    float deltaTime = 0, deltaTimeSqr = 0;

    // Construction
    ParticleController();
    ParticleController(std::string name, Ref<Emitter> emitter, Ref<ParticleControllerRenderer> renderer,
                       std::initializer_list<Ref<Influencer>> influencers = {});
    ParticleController(std::string name, Ref<Emitter> emitter, Ref<ParticleControllerRenderer> renderer,
                       const std::vector<Ref<Influencer>> &influencers);

    // Transform
    virtual void setTransform(const Matrix4 &m);
    virtual void setTransform(float x, float y, float z, float qx, float qy, float qz, float qw, float scale);
    virtual void rotate(const Quaternion &rotation);
    virtual void rotate(const Vector3 &axis, float angle);
    virtual void translate(const Vector3 &translation);
    virtual void setTranslation(const Vector3 &translation);
    virtual void scale(float x, float y, float z);
    virtual void scale(const Vector3 &v) { scale(v.x, v.y, v.z); }
    virtual void mul(const Matrix4 &m);
    virtual void getTransform(Matrix4 &out) const { out.set(transform); }

    // Life cycle
    virtual bool isComplete() const { return emitter->isComplete(); }
    // Binds, ends a run in progress and restarts private ids, allocates a new store, initialises the components.
    virtual void init();
    virtual void allocateChannels(int32_t maxParticleCount);
    virtual void bind();
    virtual void start();
    virtual void reset();
    virtual void end();
    virtual void activateParticles(int32_t startIndex, int32_t count);
    virtual void killParticles(int32_t startIndex, int32_t count);
    virtual void update();
    virtual void update(float deltaTime);
    // Hands the particles to the renderer's batch when there are any.
    virtual void draw();
    // Copies of the components, its own channels, identity transform and no store.
    virtual Ref<ParticleController> copy();
    virtual void dispose();
    void setTimeStep(float dt) {
        deltaTime = dt;
        deltaTimeSqr = dt * dt;
    }

    // Queries and edits
    // The box of the live particles' positions, always containing the origin; the same object every call.
    virtual BoundingBox &getBoundingBox();
    virtual void calculateBoundingBox();
    // The first influencer of class T or derived from it.
    template <class T> int32_t findIndex() const {
        for (int32_t i = 0; i < influencers.size; i++)
            if (dynamic_cast<T *>(influencers.items[static_cast<size_t>(i)].get())) return i;
        return -1;
    }
    template <class T> Ref<T> findInfluencer() const {
        const int32_t index = findIndex<T>();
        return index < 0 ? nullptr : std::dynamic_pointer_cast<T>(influencers.get(index));
    }
    template <class T> void removeInfluencer() {
        const int32_t index = findIndex<T>();
        if (index > -1) influencers.removeIndex(index);
    }
    template <class T> bool replaceInfluencer(const Ref<Influencer> &replacement) {
        const int32_t index = findIndex<T>();
        if (index < 0) return false;
        influencers.insert(index, replacement);
        influencers.removeIndex(index + 1);
        return true;
    }

    // Persistence
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
    void save(AssetManager &manager, ResourceData &data) override;
    void load(AssetManager &manager, ResourceData &data) override;
};

} // namespace vuz::particles
