/*
 * Creates, copies, hashes and orders single-float attributes; the two factories differ only in the
 * type they pass.
 */
#include "vuz/graphics/g3d/attributes/FloatAttribute.h"

#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Numbers.h"

namespace vuz {

Ref<FloatAttribute> FloatAttribute::createShininess(float value) {
    return make<FloatAttribute>(Shininess, value);
}

Ref<FloatAttribute> FloatAttribute::createAlphaTest(float value) {
    return make<FloatAttribute>(AlphaTest, value);
}

Ref<Attribute> FloatAttribute::copy() const {
    return make<FloatAttribute>(type, value);
}

int32_t FloatAttribute::hashCode() const {
    // Hashes the float's raw bits, so 0 and -0 give different inputs although they are equal as
    // numbers.
    return wrapAdd(wrapMul(977, Attribute::hashCode()), NumberUtils::floatToRawIntBits(value));
}

int32_t FloatAttribute::compareTo(const Attribute &other) const {
    if (type != other.type) return compareTypes(other);
    // Reached only for equal types, so shininess is never compared with an alpha-test threshold.
    return compareNearly(value, static_cast<const FloatAttribute &>(other).value);
}

} // namespace vuz
