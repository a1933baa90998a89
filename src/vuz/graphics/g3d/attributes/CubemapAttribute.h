#pragma once
// A cube texture of a material, the environment map reflections sample.

#include "vuz/graphics/g3d/Attribute.h"
#include "vuz/graphics/g3d/utils/TextureDescriptor.h"

namespace vuz {

class Cubemap;

class CubemapAttribute : public Attribute {
public:
    static inline const std::string EnvironmentMapAlias = "environmentCubemap";
    static inline const int64_t EnvironmentMap = register_(EnvironmentMapAlias);
    static inline const int64_t Mask = EnvironmentMap;

    TextureDescriptor textureDescription;

    // Construction: "Invalid type specified" for a type outside the kind's mask.
    explicit CubemapAttribute(int64_t type);
    CubemapAttribute(int64_t type, const TextureDescriptor &descriptor);
    CubemapAttribute(int64_t type, const Ref<Cubemap> &cubemap);
    explicit CubemapAttribute(const CubemapAttribute &copyFrom)
        : CubemapAttribute(copyFrom.type, copyFrom.textureDescription) {}

    static bool is(int64_t mask) { return (Mask & mask) != 0; }

    Ref<Attribute> copy() const override;
    int32_t compareTo(const Attribute &other) const override;
    int32_t hashCode() const override;
};

} // namespace vuz
