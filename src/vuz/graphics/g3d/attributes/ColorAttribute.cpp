/*
 * Builds, copies, hashes and orders colour attributes, which differ only in their type and colour.
 * Every constructor here passes through the one that takes just a type, so the type check runs
 * before a colour is stored.
 */
#include "vuz/graphics/g3d/attributes/ColorAttribute.h"

#include "vuz/utils/Numbers.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

ColorAttribute::ColorAttribute(int64_t type) : Attribute(type) {
    if (!is(type)) throw VuzRuntimeException("Invalid type specified");
}

// With a null source the colour keeps the value it was constructed with.
ColorAttribute::ColorAttribute(int64_t type, const Color *source) : ColorAttribute(type) {
    if (source) color.set(*source);
}

ColorAttribute::ColorAttribute(int64_t type, float r, float g, float b, float a) : ColorAttribute(type) {
    color.set(r, g, b, a);
}

// Name serves twice: pasted onto create it forms the method name, and alone it is the type
// constant. Diffuse thus yields both createDiffuse overloads, each passing the type Diffuse.
#define VUZ_COLOR_FACTORIES(Name)                                                                                      \
    Ref<ColorAttribute> ColorAttribute::create##Name(const Color &color) {                                             \
        return make<ColorAttribute>(Name, color);                                                                      \
    }                                                                                                                  \
    Ref<ColorAttribute> ColorAttribute::create##Name(float r, float g, float b, float a) {                             \
        return make<ColorAttribute>(Name, r, g, b, a);                                                                 \
    }
VUZ_COLOR_FACTORIES(Diffuse)
VUZ_COLOR_FACTORIES(Specular)
VUZ_COLOR_FACTORIES(Ambient)
VUZ_COLOR_FACTORIES(Emissive)
VUZ_COLOR_FACTORIES(Reflection)
VUZ_COLOR_FACTORIES(AmbientLight)
VUZ_COLOR_FACTORIES(Fog)
#undef VUZ_COLOR_FACTORIES

Ref<Attribute> ColorAttribute::copy() const {
    return make<ColorAttribute>(*this);
}

int32_t ColorAttribute::hashCode() const {
    return wrapAdd(wrapMul(953, Attribute::hashCode()), color.toIntBits());
}

int32_t ColorAttribute::compareTo(const Attribute &other) const {
    if (type != other.type) return compareTypes(other);
    // The operands are reversed to get descending order: packed values 5 here and 3 in other give
    // 3 - 5 = -2, placing this one first.
    return wrapSub(static_cast<const ColorAttribute &>(other).color.toIntBits(), color.toIntBits());
}

} // namespace vuz
