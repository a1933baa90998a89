/*
 * An attribute that pairs a registered type with one integer, copied, hashed and ordered by both.
 */
#include "vuz/graphics/g3d/attributes/IntAttribute.h"

#include "vuz/utils/Numbers.h"

namespace vuz {

Ref<IntAttribute> IntAttribute::createCullFace(int32_t value) {
    return make<IntAttribute>(CullFace, value);
}

Ref<Attribute> IntAttribute::copy() const {
    return make<IntAttribute>(type, value);
}

int32_t IntAttribute::hashCode() const {
    // Wraps on overflow, so large values still give a defined hash.
    return wrapAdd(wrapMul(983, Attribute::hashCode()), value);
}

int32_t IntAttribute::compareTo(const Attribute &other) const {
    // Types decide first, so the cast below sees only an attribute of the same type.
    if (type != other.type) return compareTypes(other);
    return wrapSub(value, static_cast<const IntAttribute &>(other).value);
}

} // namespace vuz
