/*
 * Builds, copies, hashes and orders cube texture attributes. Beyond the type, hash and order are
 * left entirely to the texture descriptor, and both filling constructors check the type before
 * touching it.
 */
#include "vuz/graphics/g3d/attributes/CubemapAttribute.h"

#include "vuz/graphics/Cubemap.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

CubemapAttribute::CubemapAttribute(int64_t type) : Attribute(type) {
    if (!is(type)) throw VuzRuntimeException("Invalid type specified");
}

CubemapAttribute::CubemapAttribute(int64_t type, const TextureDescriptor &descriptor) : CubemapAttribute(type) {
    textureDescription.set(descriptor);
}

CubemapAttribute::CubemapAttribute(int64_t type, const Ref<Cubemap> &cubemap) : CubemapAttribute(type) {
    // Only the texture is assigned; the descriptor's other settings stay as its own constructor
    // left them.
    textureDescription.texture = cubemap;
}

Ref<Attribute> CubemapAttribute::copy() const {
    return make<CubemapAttribute>(*this);
}

int32_t CubemapAttribute::hashCode() const {
    return wrapAdd(wrapMul(967, Attribute::hashCode()), textureDescription.hashCode());
}

int32_t CubemapAttribute::compareTo(const Attribute &other) const {
    // Equal types are what make the cast below valid.
    if (type != other.type) return compareTypes(other);
    return textureDescription.compareTo(static_cast<const CubemapAttribute &>(other).textureDescription);
}

} // namespace vuz
