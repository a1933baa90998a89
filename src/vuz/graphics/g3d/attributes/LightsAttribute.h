#pragma once
// Internal to the light-list attributes; use DirectionalLightsAttribute, PointLightsAttribute or
// SpotLightsAttribute. The list holds the light objects themselves; two attributes of one kind order as equal.

#include "vuz/graphics/g3d/Attribute.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Numbers.h"

namespace vuz {

template <class Light, int32_t Multiplier> class LightsAttribute : public Attribute {
public:
    Array<Ref<Light>> lights{true, 1};

    // The light's hash is its identity hash, so equal lights in different objects hash apart.
    int32_t hashCode() const override {
        int32_t result = Attribute::hashCode();
        for (int32_t i = 0; i < lights.size; i++)
            result = wrapAdd(wrapMul(Multiplier, result), lights.items[i] ? lights.items[i]->hashCode() : 0);
        return result;
    }
    int32_t compareTo(const Attribute &other) const override { return compareTypes(other); }

protected:
    using Attribute::Attribute;
    void copyLights(const LightsAttribute &other) {
        for (int32_t i = 0; i < other.lights.size; i++)
            lights.add(other.lights.items[i]);
    }
};

} // namespace vuz
