/*
 * Describes single vertex attributes and gives them value semantics: the factories pair each usage
 * with a component count, a GL type and a shader alias, and equality and hashing work on that
 * description. The byte size computed here is what VertexAttributes adds up to place attributes
 * one after another, so the offset is left at 0 until a list assigns it.
 */
#include "vuz/graphics/VertexAttribute.h"

#include <bit>

#include "vuz/graphics/GL20.h"
#include "vuz/graphics/VertexAttributes.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"

namespace vuz {

using Usage = VertexAttributes::Usage;

// Usage alone decides the type: usage 4 with 4 components becomes 4 normalized bytes, while usage
// 2 with 4 components becomes 4 floats, or 16 bytes.
VertexAttribute::VertexAttribute(int32_t usage, int32_t numComponents, std::string alias, int32_t unit)
    : VertexAttribute(usage, numComponents, usage == Usage::ColorPacked ? GL20::GL_UNSIGNED_BYTE : GL20::GL_FLOAT,
                      usage == Usage::ColorPacked, std::move(alias), unit) {}

// The usage index is the position of the lowest set bit: TexCoords (16) gives 4, so with unit 1
// getKey() returns (4 << 8) | 1 = 1025. It is computed once here, so a later write to the public
// usage field does not reach the key.
VertexAttribute::VertexAttribute(int32_t usage, int32_t numComponents, int32_t type, bool normalized, std::string alias,
                                 int32_t unit)
    : usage(usage), numComponents(numComponents), normalized(normalized), type(type), alias(std::move(alias)),
      unit(unit), usageIndex_(std::countr_zero(static_cast<uint32_t>(usage))) {}

Ref<VertexAttribute> VertexAttribute::Position() {
    return make<VertexAttribute>(Usage::Position, 3, GL20::GL_FLOAT, false, "a_position");
}
// The unit goes into both the alias and the unit field, so unit 0 feeds "a_texCoord0".
Ref<VertexAttribute> VertexAttribute::TexCoords(int32_t unit) {
    return make<VertexAttribute>(Usage::TexCoords, 2, GL20::GL_FLOAT, false, "a_texCoord" + toText(unit), unit);
}
Ref<VertexAttribute> VertexAttribute::Normal() {
    return make<VertexAttribute>(Usage::Normal, 3, GL20::GL_FLOAT, false, "a_normal");
}
Ref<VertexAttribute> VertexAttribute::ColorPacked() {
    return make<VertexAttribute>(Usage::ColorPacked, 4, GL20::GL_UNSIGNED_BYTE, true, "a_color");
}
Ref<VertexAttribute> VertexAttribute::ColorUnpacked() {
    return make<VertexAttribute>(Usage::ColorUnpacked, 4, GL20::GL_FLOAT, false, "a_color");
}
Ref<VertexAttribute> VertexAttribute::Tangent() {
    return make<VertexAttribute>(Usage::Tangent, 3, GL20::GL_FLOAT, false, "a_tangent");
}
Ref<VertexAttribute> VertexAttribute::Binormal() {
    return make<VertexAttribute>(Usage::Binormal, 3, GL20::GL_FLOAT, false, "a_binormal");
}
Ref<VertexAttribute> VertexAttribute::BoneWeight(int32_t unit) {
    return make<VertexAttribute>(Usage::BoneWeight, 2, GL20::GL_FLOAT, false, "a_boneWeight" + toText(unit), unit);
}

Ref<VertexAttribute> VertexAttribute::copy() const {
    return make<VertexAttribute>(usage, numComponents, type, normalized, alias, unit);
}

bool VertexAttribute::equals(const VertexAttribute *other) const {
    return other != nullptr && usage == other->usage && numComponents == other->numComponents && type == other->type &&
           normalized == other->normalized && alias == other->alias && unit == other->unit;
}

// The cast gives null for null or for an object of another class, and the typed overload answers
// false to that.
bool VertexAttribute::equals(const Object *other) const {
    return equals(dynamic_cast<const VertexAttribute *>(other));
}

// Usage and unit enter through the key. Type and normalized are left out, which keeps the rule
// that equal attributes hash alike and only lets some unequal ones collide.
int32_t VertexAttribute::hashCode() const {
    int32_t result = wrapAdd(wrapMul(getKey(), 541), numComponents);
    return wrapAdd(wrapMul(result, 541), stringHash(alias));
}

int32_t VertexAttribute::getSizeInBytes() const {
    switch (type) {
    case GL20::GL_BYTE:
    case GL20::GL_UNSIGNED_BYTE:
        return numComponents;
    case GL20::GL_SHORT:
    case GL20::GL_UNSIGNED_SHORT:
        return 2 * numComponents;
    case GL20::GL_FLOAT:
    case GL20::GL_FIXED:
        return 4 * numComponents;
    }
    // An unlisted type counts as 0 bytes, so the next attribute in a list gets the same offset.
    return 0;
}

} // namespace vuz
