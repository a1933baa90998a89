#pragma once
// A 3D particle effect: controllers initialised, started, moved, updated and drawn together, and given their
// batches together. It is the asset type of 3D effect files.
//
//     effect->setBatch(system.getBatches()); effect->init(); effect->start(); system.add(effect);

#include <initializer_list>
#include <optional>

#include "vuz/graphics/g3d/particles/ParticleController.h"
#include "vuz/graphics/g3d/particles/ResourceData.h"
#include "vuz/utils/Disposable.h"

namespace vuz::particles {

class ParticleBatch;

class ParticleEffect : public Object, public Disposable, public ResourceData::Configurable, public Json::Serializable {
public:
    Array<Ref<ParticleController>> controllers{true, 3};
    std::optional<BoundingBox> bounds;

    ParticleEffect() = default;
    ParticleEffect(std::initializer_list<Ref<ParticleController>> list);
    // Copies of the other's controllers, not initialised.
    explicit ParticleEffect(const ParticleEffect &other);

    virtual void init();
    virtual void start();
    virtual void end();
    virtual void reset();
    virtual void update();
    virtual void update(float deltaTime);
    virtual void draw();
    // Every controller complete; true without controllers.
    virtual bool isComplete() const;
    virtual void setTransform(const Matrix4 &transform);
    virtual void rotate(const Quaternion &rotation);
    virtual void rotate(const Vector3 &axis, float angle);
    virtual void translate(const Vector3 &translation);
    virtual void scale(float x, float y, float z);
    virtual void scale(const Vector3 &v) { scale(v.x, v.y, v.z); }
    virtual Array<Ref<ParticleController>> &getControllers() { return controllers; }
    // The first controller of exactly that name, or null.
    virtual Ref<ParticleController> findController(const std::string &name) const;
    void dispose() override;
    // The empty box extended by every controller's box.
    virtual BoundingBox &getBoundingBox();
    // Gives each controller's renderer the first batch it accepts.
    virtual void setBatch(const Array<Ref<ParticleBatch>> &batches);
    virtual Ref<ParticleEffect> copy() const { return make<ParticleEffect>(*this); }
    void save(AssetManager &manager, ResourceData &data) override;
    void load(AssetManager &manager, ResourceData &data) override;

    // The file holds the controllers (when there are any) and the box when it was computed.
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

} // namespace vuz::particles
