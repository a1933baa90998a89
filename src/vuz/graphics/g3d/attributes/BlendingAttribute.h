#pragma once
// Blending of a material: whether it blends, the GL source and destination factors and the opacity.

#include "vuz/graphics/g3d/Attribute.h"

namespace vuz {

class BlendingAttribute : public Attribute {
public:
    static inline const std::string Alias = "blended";
    static inline const int64_t Type = register_(Alias);

    bool blended = true;
    int32_t sourceFunction = 770;
    int32_t destFunction = 771;
    float opacity = 1;

    // Construction: blended with GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA and opacity 1 unless given.
    BlendingAttribute() : Attribute(Type) {}
    BlendingAttribute(bool blended, int32_t sourceFunction, int32_t destFunction, float opacity);
    BlendingAttribute(int32_t sourceFunction, int32_t destFunction, float opacity)
        : BlendingAttribute(true, sourceFunction, destFunction, opacity) {}
    BlendingAttribute(int32_t sourceFunction, int32_t destFunction)
        : BlendingAttribute(sourceFunction, destFunction, 1) {}
    BlendingAttribute(bool blended, float opacity) : BlendingAttribute(blended, 770, 771, opacity) {}
    explicit BlendingAttribute(float opacity) : BlendingAttribute(true, opacity) {}
    // A copy of the source's values; a null source gives the defaults.
    explicit BlendingAttribute(const BlendingAttribute *copyFrom);

    // True when every bit of mask is the blending type (so a zero mask is true).
    static bool is(int64_t mask) { return (Type & mask) == mask; }

    Ref<Attribute> copy() const override;
    int32_t compareTo(const Attribute &other) const override;
    int32_t hashCode() const override;
};

} // namespace vuz
