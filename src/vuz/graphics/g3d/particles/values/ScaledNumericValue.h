#pragma once
// A quantity over a lifetime: owners draw a low and a high value once and take low + span × getScale(percent),
// where the span is the high value itself when relative, else high − low.

#include <vector>

#include "vuz/graphics/g3d/particles/values/RangedNumericValue.h"

namespace vuz::particles {

class ScaledNumericValue : public RangedNumericValue {
public:
    // The curve: at least one point, and at least as many values as points.
    std::vector<float> scaling{1};
    std::vector<float> timeline{0};
    float highMin = 0, highMax = 0;
    bool relative = false;

    // One draw of the shared generator.
    virtual float newHighValue() const;
    virtual void setHigh(float value) { highMin = highMax = value; }
    virtual void setHigh(float min, float max) {
        highMin = min;
        highMax = max;
    }
    virtual float getHighMin() const { return highMin; }
    virtual void setHighMin(float v) { highMin = v; }
    virtual float getHighMax() const { return highMax; }
    virtual void setHighMax(float v) { highMax = v; }
    virtual std::vector<float> &getScaling() { return scaling; }
    virtual void setScaling(std::vector<float> values) { scaling = std::move(values); }
    virtual std::vector<float> &getTimeline() { return timeline; }
    virtual void setTimeline(std::vector<float> values) { timeline = std::move(values); }
    virtual bool isRelative() const { return relative; }
    virtual void setRelative(bool value) { relative = value; }
    // The curve at the percent; an index error for a curve that breaks its invariant.
    virtual float getScale(float percent) const;
    using RangedNumericValue::load;
    virtual void load(const ScaledNumericValue &value);
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

} // namespace vuz::particles
