/*
 * Builds, copies, hashes and orders blending settings. Hash and order both begin with the
 * attribute type and then take the flag, the two factors and the opacity in the same sequence.
 */
#include "vuz/graphics/g3d/attributes/BlendingAttribute.h"

#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Numbers.h"

namespace vuz {

BlendingAttribute::BlendingAttribute(bool blended, int32_t sourceFunction, int32_t destFunction, float opacity)
    : Attribute(Type), blended(blended), sourceFunction(sourceFunction), destFunction(destFunction), opacity(opacity) {}

BlendingAttribute::BlendingAttribute(const BlendingAttribute *copyFrom) : Attribute(Type) {
    if (!copyFrom) return;
    blended = copyFrom->blended;
    sourceFunction = copyFrom->sourceFunction;
    destFunction = copyFrom->destFunction;
    opacity = copyFrom->opacity;
}

Ref<Attribute> BlendingAttribute::copy() const {
    return make<BlendingAttribute>(this);
}

int32_t BlendingAttribute::hashCode() const {
    int32_t result = Attribute::hashCode();
    // The flag counts as 1 or 0. Multiplying the running result before each addition makes the
    // hash depend on which field holds a value, so swapped factors normally hash differently.
    result = wrapAdd(wrapMul(947, result), blended ? 1 : 0);
    result = wrapAdd(wrapMul(947, result), sourceFunction);
    result = wrapAdd(wrapMul(947, result), destFunction);
    result = wrapAdd(wrapMul(947, result), NumberUtils::floatToRawIntBits(opacity));
    return result;
}

int32_t BlendingAttribute::compareTo(const Attribute &that) const {
    // This check must stay first: the cast below is valid only for an attribute of the same type.
    if (type != that.type) return compareTypes(that);
    auto &other = static_cast<const BlendingAttribute &>(that);
    // Unblended sorts before blended, since false against true gives -1.
    if (blended != other.blended) return blended ? 1 : -1;
    if (sourceFunction != other.sourceFunction) return wrapSub(sourceFunction, other.sourceFunction);
    if (destFunction != other.destFunction) return wrapSub(destFunction, other.destFunction);
    // Higher opacity sorts first.
    return -compareNearly(opacity, other.opacity);
}

} // namespace vuz
