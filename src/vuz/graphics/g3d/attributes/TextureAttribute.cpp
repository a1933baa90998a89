/*
 * Builds, copies, hashes and orders texture attributes. The constructors delegate to the one that
 * takes only a type, so the type check runs before any texture data is stored. A region is turned
 * into offsets and scales by set(), which can also be called later to point an existing attribute
 * at another part of a texture. Copying goes through the full constructor and so repeats the type
 * check.
 */
#include "vuz/graphics/g3d/attributes/TextureAttribute.h"

#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

TextureAttribute::TextureAttribute(int64_t type) : Attribute(type) {
    if (!is(type)) throw VuzRuntimeException("Invalid type specified");
}

TextureAttribute::TextureAttribute(int64_t type, const TextureDescriptor &descriptor) : TextureAttribute(type) {
    textureDescription.set(descriptor);
}

// The parameters hide the fields of the same names, hence this-> in the body.
TextureAttribute::TextureAttribute(int64_t type, const TextureDescriptor &descriptor, float offsetU, float offsetV,
                                   float scaleU, float scaleV, int32_t uvIndex)
    : TextureAttribute(type, descriptor) {
    this->offsetU = offsetU;
    this->offsetV = offsetV;
    this->scaleU = scaleU;
    this->scaleV = scaleV;
    this->uvIndex = uvIndex;
}

TextureAttribute::TextureAttribute(int64_t type, const Ref<Texture> &texture) : TextureAttribute(type) {
    textureDescription.texture = texture;
}

// The type check has passed and the defaults are in place before set() runs; being called from a
// constructor, it is this class's set() even when a subclass overrides it.
TextureAttribute::TextureAttribute(int64_t type, const TextureRegion &region) : TextureAttribute(type) {
    set(region);
}

TextureAttribute::TextureAttribute(const TextureAttribute &copyFrom)
    : TextureAttribute(copyFrom.type, copyFrom.textureDescription, copyFrom.offsetU, copyFrom.offsetV, copyFrom.scaleU,
                       copyFrom.scaleV, copyFrom.uvIndex) {}

// Defines both factories for one kind, from a whole texture and from a region. Name serves as the
// type constant and, pasted after create, as the end of the method name, so it must match a
// constant in the class.
#define VUZ_TEXTURE_FACTORIES(Name)                                                                                    \
    Ref<TextureAttribute> TextureAttribute::create##Name(const Ref<Texture> &texture) {                                \
        return make<TextureAttribute>(Name, texture);                                                                  \
    }                                                                                                                  \
    Ref<TextureAttribute> TextureAttribute::create##Name(const TextureRegion &region) {                                \
        return make<TextureAttribute>(Name, region);                                                                   \
    }
VUZ_TEXTURE_FACTORIES(Diffuse)
VUZ_TEXTURE_FACTORIES(Specular)
VUZ_TEXTURE_FACTORIES(Normal)
VUZ_TEXTURE_FACTORIES(Bump)
VUZ_TEXTURE_FACTORIES(Ambient)
VUZ_TEXTURE_FACTORIES(Emissive)
VUZ_TEXTURE_FACTORIES(Reflection)
#undef VUZ_TEXTURE_FACTORIES

void TextureAttribute::set(const TextureRegion &region) {
    // Only the texture of the descriptor is replaced; its other settings and uvIndex stay as they
    // were.
    textureDescription.texture = region.getTexture();
    offsetU = region.getU();
    offsetV = region.getV();
    // The offsets must be assigned before this, as the scale is the distance from them: u 0.25 and
    // u2 0.75 give offset 0.25 and scale 0.5. A region with u2 below u gives a negative scale.
    scaleU = region.getU2() - offsetU;
    scaleV = region.getV2() - offsetV;
}

Ref<Attribute> TextureAttribute::copy() const {
    return make<TextureAttribute>(*this);
}

int32_t TextureAttribute::hashCode() const {
    int32_t result = Attribute::hashCode();
    result = wrapAdd(wrapMul(991, result), textureDescription.hashCode());
    // Floats enter by their exact bits, while compareTo() goes through MathUtils::isEqual.
    result = wrapAdd(wrapMul(991, result), NumberUtils::floatToRawIntBits(offsetU));
    result = wrapAdd(wrapMul(991, result), NumberUtils::floatToRawIntBits(offsetV));
    result = wrapAdd(wrapMul(991, result), NumberUtils::floatToRawIntBits(scaleU));
    result = wrapAdd(wrapMul(991, result), NumberUtils::floatToRawIntBits(scaleV));
    result = wrapAdd(wrapMul(991, result), uvIndex);
    return result;
}

int32_t TextureAttribute::compareTo(const Attribute &that) const {
    if (type != that.type) return compareTypes(that);
    auto &other = static_cast<const TextureAttribute &>(that);
    if (int32_t c = textureDescription.compareTo(other.textureDescription)) return c;
    // Fields are compared in a fixed order: descriptor, uvIndex, scales, then offsets. The first
    // difference decides, so the offsets count only when all before them match.
    if (uvIndex != other.uvIndex) return wrapSub(uvIndex, other.uvIndex);
    for (auto [a, b] : {std::pair{scaleU, other.scaleU}, std::pair{scaleV, other.scaleV},
                        std::pair{offsetU, other.offsetU}, std::pair{offsetV, other.offsetV}})
        if (!MathUtils::isEqual(a, b)) return a > b ? 1 : -1;
    return 0;
}

} // namespace vuz
