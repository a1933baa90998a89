#pragma once
// An integer setting of a material: the GL face to cull.

#include "vuz/graphics/g3d/Attribute.h"

namespace vuz {

class IntAttribute : public Attribute {
public:
    static inline const std::string CullFaceAlias = "cullface";
    static inline const int64_t CullFace = register_(CullFaceAlias);

    int32_t value = 0;

    explicit IntAttribute(int64_t type) : Attribute(type) {}
    IntAttribute(int64_t type, int32_t value) : Attribute(type), value(value) {}

    // GL_FRONT, GL_BACK or GL_FRONT_AND_BACK; any other value turns culling off.
    static Ref<IntAttribute> createCullFace(int32_t value);

    Ref<Attribute> copy() const override;
    int32_t compareTo(const Attribute &other) const override;
    int32_t hashCode() const override;
};

} // namespace vuz
