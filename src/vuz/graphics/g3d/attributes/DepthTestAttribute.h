#pragma once
// The depth test of a material: comparison function (0 for no test), depth range and depth writes.

#include "vuz/graphics/g3d/Attribute.h"

namespace vuz {

class DepthTestAttribute : public Attribute {
public:
    static inline const std::string Alias = "depthStencil";
    static inline const int64_t Type = register_(Alias);
    static inline const int64_t Mask = Type;

    int32_t depthFunc;
    float depthRangeNear;
    float depthRangeFar;
    bool depthMask;

    // Construction: GL_LEQUAL, range 0 to 1 and depth writes unless given; "Invalid type specified" for a type
    // outside the kind's mask.
    DepthTestAttribute(int64_t type, int32_t depthFunc, float depthRangeNear, float depthRangeFar, bool depthMask);
    DepthTestAttribute(int32_t depthFunc, float depthRangeNear, float depthRangeFar, bool depthMask)
        : DepthTestAttribute(Type, depthFunc, depthRangeNear, depthRangeFar, depthMask) {}
    DepthTestAttribute(int32_t depthFunc, float depthRangeNear, float depthRangeFar)
        : DepthTestAttribute(depthFunc, depthRangeNear, depthRangeFar, true) {}
    DepthTestAttribute(int32_t depthFunc, bool depthMask) : DepthTestAttribute(depthFunc, 0, 1, depthMask) {}
    explicit DepthTestAttribute(int32_t depthFunc) : DepthTestAttribute(depthFunc, true) {}
    explicit DepthTestAttribute(bool depthMask) : DepthTestAttribute(515, depthMask) {}
    DepthTestAttribute() : DepthTestAttribute(515) {}
    explicit DepthTestAttribute(const DepthTestAttribute &copyFrom)
        : DepthTestAttribute(copyFrom.type, copyFrom.depthFunc, copyFrom.depthRangeNear, copyFrom.depthRangeFar,
                             copyFrom.depthMask) {}

    static bool is(int64_t mask) { return (Mask & mask) != 0; }

    Ref<Attribute> copy() const override;
    int32_t compareTo(const Attribute &other) const override;
    int32_t hashCode() const override;
};

} // namespace vuz
