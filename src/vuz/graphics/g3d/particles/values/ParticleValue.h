#pragma once
// The root of the 3D particle values: whether the owner uses the quantity. Every value writes and reads its
// own keys in its owner's object and copies another of its class with load.

#include "vuz/utils/Json.h"

namespace vuz::particles {

class ParticleValue : public Object, public Json::Serializable {
public:
    bool active = false;

    ParticleValue() = default;
    virtual bool isActive() const { return active; }
    virtual void setActive(bool value) { active = value; }
    virtual void load(const ParticleValue &value) { active = value.active; }
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

} // namespace vuz::particles
