#pragma once
// The point lights of an environment, held by reference.

#include "vuz/graphics/g3d/attributes/LightsAttribute.h"
#include "vuz/graphics/g3d/environment/PointLight.h"

namespace vuz {

class PointLightsAttribute : public LightsAttribute<PointLight, 1231> {
public:
    static inline const std::string Alias = "pointLights";
    static inline const int64_t Type = register_(Alias);

    PointLightsAttribute() : LightsAttribute(Type) {}
    // The same light objects, in order.
    explicit PointLightsAttribute(const PointLightsAttribute &copyFrom) : LightsAttribute(Type) {
        copyLights(copyFrom);
    }

    static bool is(int64_t mask) { return (Type & mask) == mask; }

    Ref<Attribute> copy() const override;
};

} // namespace vuz
