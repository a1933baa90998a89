#pragma once
// The directional lights of an environment, held by reference.

#include "vuz/graphics/g3d/attributes/LightsAttribute.h"
#include "vuz/graphics/g3d/environment/DirectionalLight.h"

namespace vuz {

class DirectionalLightsAttribute : public LightsAttribute<DirectionalLight, 1229> {
public:
    static inline const std::string Alias = "directionalLights";
    static inline const int64_t Type = register_(Alias);

    DirectionalLightsAttribute() : LightsAttribute(Type) {}
    // The same light objects, in order.
    explicit DirectionalLightsAttribute(const DirectionalLightsAttribute &copyFrom) : LightsAttribute(Type) {
        copyLights(copyFrom);
    }

    static bool is(int64_t mask) { return (Type & mask) == mask; }

    Ref<Attribute> copy() const override;
};

} // namespace vuz
