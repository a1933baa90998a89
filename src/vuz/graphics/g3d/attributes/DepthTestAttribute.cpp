/*
 * Builds, copies, hashes and orders depth test settings. All constructors end in the five-argument
 * one, so the type is checked in a single place.
 */
#include "vuz/graphics/g3d/attributes/DepthTestAttribute.h"

#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

DepthTestAttribute::DepthTestAttribute(int64_t type, int32_t depthFunc, float depthRangeNear, float depthRangeFar,
                                       bool depthMask)
    : Attribute(type), depthFunc(depthFunc), depthRangeNear(depthRangeNear), depthRangeFar(depthRangeFar),
      depthMask(depthMask) {
    // The fields are already stored here, but a throw abandons the object, so no caller receives
    // one with a rejected type.
    if (!is(type)) throw VuzRuntimeException("Invalid type specified");
}

Ref<Attribute> DepthTestAttribute::copy() const {
    return make<DepthTestAttribute>(*this);
}

int32_t DepthTestAttribute::hashCode() const {
    int32_t result = Attribute::hashCode();
    result = wrapAdd(wrapMul(971, result), depthFunc);
    result = wrapAdd(wrapMul(971, result), NumberUtils::floatToRawIntBits(depthRangeNear));
    result = wrapAdd(wrapMul(971, result), NumberUtils::floatToRawIntBits(depthRangeFar));
    result = wrapAdd(wrapMul(971, result), depthMask ? 1 : 0);
    return result;
}

int32_t DepthTestAttribute::compareTo(const Attribute &that) const {
    if (type != that.type) return compareTypes(that);
    auto &other = static_cast<const DepthTestAttribute &>(that);
    if (depthFunc != other.depthFunc) return wrapSub(depthFunc, other.depthFunc);
    // Attributes that write depth sort before those that do not: true against false gives -1.
    if (depthMask != other.depthMask) return depthMask ? -1 : 1;
    // A non-zero result for the near bound decides; the far bound counts only when the near ones
    // compare as equal.
    if (int32_t c = compareNearly(depthRangeNear, other.depthRangeNear)) return c;
    return compareNearly(depthRangeFar, other.depthRangeFar);
}

} // namespace vuz
