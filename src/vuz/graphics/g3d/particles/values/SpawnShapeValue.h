#pragma once
// Where a new particle appears relative to its controller: a point of the shape at the emitter's progress,
// plus optional random offsets along the three axes.

#include "vuz/graphics/g3d/particles/ResourceData.h"
#include "vuz/graphics/g3d/particles/values/RangedNumericValue.h"
#include "vuz/math/Vector3.h"

namespace vuz::particles {

class SpawnShapeValue : public ParticleValue, public ResourceData::Configurable {
public:
    Ref<RangedNumericValue> xOffsetValue = make<RangedNumericValue>();
    Ref<RangedNumericValue> yOffsetValue = make<RangedNumericValue>();
    Ref<RangedNumericValue> zOffsetValue = make<RangedNumericValue>();

    virtual void spawnAux(Vector3 &vector, float percent) = 0;
    // The shape's point, then one offset draw per active offset value, x first.
    virtual Vector3 &spawn(Vector3 &vector, float percent);
    virtual void init() {}
    virtual void start() {}
    virtual Ref<SpawnShapeValue> copy() = 0;
    // Copies active and the offsets from another spawn shape.
    void load(const ParticleValue &value) override;
    void save(AssetManager &, ResourceData &) override {}
    void load(AssetManager &, ResourceData &) override {}
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

} // namespace vuz::particles
