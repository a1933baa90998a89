/*
 * Keeps one float, 0 until set, beside the inherited active flag; getValue returns it whether or
 * not the flag is on, leaving that check to the caller.
 */
#pragma once
// A fixed number.

#include "vuz/graphics/g3d/particles/values/ParticleValue.h"

namespace vuz::particles {

class NumericValue : public ParticleValue {
public:
    float value = 0;

    virtual float getValue() const { return value; }
    virtual void setValue(float v) { value = v; }
    using ParticleValue::load;
    virtual void load(const NumericValue &other);
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

} // namespace vuz::particles
