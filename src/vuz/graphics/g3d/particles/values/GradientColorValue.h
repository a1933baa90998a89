#pragma once
// Red, green and blue along a lifetime: three colours per timeline point, interpolated linearly.

#include <array>
#include <vector>

#include "vuz/graphics/g3d/particles/values/ParticleValue.h"

namespace vuz::particles {

class GradientColorValue : public ParticleValue {
public:
    std::vector<float> colors{1, 1, 1};
    std::vector<float> timeline{0};

    virtual std::vector<float> &getTimeline() { return timeline; }
    virtual void setTimeline(std::vector<float> values) { timeline = std::move(values); }
    virtual std::vector<float> &getColors() { return colors; }
    virtual void setColors(std::vector<float> values) { colors = std::move(values); }
    // Into one buffer shared by every gradient, overwritten by the next call.
    virtual const std::array<float, 3> &getColor(float percent) const;
    // Into out[index .. index + 2]; an index error for a gradient that breaks its invariant.
    virtual void getColor(float percent, float *out, int32_t index) const;
    using ParticleValue::load;
    virtual void load(const GradientColorValue &value);
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

} // namespace vuz::particles
