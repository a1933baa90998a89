#pragma once
// A number drawn at random from the low range [lowMin, lowMax).

#include "vuz/graphics/g3d/particles/values/ParticleValue.h"

namespace vuz::particles {

class RangedNumericValue : public ParticleValue {
public:
    float lowMin = 0, lowMax = 0;

    // One draw of the shared generator, whatever the range.
    virtual float newLowValue() const;
    virtual void setLow(float value) { lowMin = lowMax = value; }
    virtual void setLow(float min, float max) {
        lowMin = min;
        lowMax = max;
    }
    virtual float getLowMin() const { return lowMin; }
    virtual void setLowMin(float v) { lowMin = v; }
    virtual float getLowMax() const { return lowMax; }
    virtual void setLowMax(float v) { lowMax = v; }
    using ParticleValue::load;
    virtual void load(const RangedNumericValue &value);
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

} // namespace vuz::particles
