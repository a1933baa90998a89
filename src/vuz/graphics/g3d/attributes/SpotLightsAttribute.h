#pragma once
// The spot lights of an environment, held by reference.

#include "vuz/graphics/g3d/attributes/LightsAttribute.h"
#include "vuz/graphics/g3d/environment/SpotLight.h"

namespace vuz {

class SpotLightsAttribute : public LightsAttribute<SpotLight, 1237> {
public:
    static inline const std::string Alias = "spotLights";
    static inline const int64_t Type = register_(Alias);

    SpotLightsAttribute() : LightsAttribute(Type) {}
    // The same light objects, in order.
    explicit SpotLightsAttribute(const SpotLightsAttribute &copyFrom) : LightsAttribute(Type) { copyLights(copyFrom); }

    static bool is(int64_t mask) { return (Type & mask) == mask; }

    Ref<Attribute> copy() const override;
};

} // namespace vuz
