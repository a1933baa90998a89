/*
 * Assigns, compares, hashes and orders descriptors over one fixed sequence of values: texture, min
 * filter, mag filter, u wrap, v wrap. Equality looks at the texture references and the optionals
 * themselves, while hashing and ordering turn them into GL numbers, with 0 for whatever is
 * missing. Descriptors that are equal therefore hash alike and compare as 0.
 */
#include "vuz/graphics/g3d/utils/TextureDescriptor.h"

#include "vuz/utils/Numbers.h"

namespace vuz {

namespace {
template <class E> int32_t glOf(const std::optional<E> &value) {
    return value ? GLTexture::getGLEnum(*value) : 0;
}
} // namespace

TextureDescriptor::TextureDescriptor(Ref<GLTexture> texture, std::optional<TextureFilter> minFilter,
                                     std::optional<TextureFilter> magFilter, std::optional<TextureWrap> uWrap,
                                     std::optional<TextureWrap> vWrap) {
    set(std::move(texture), minFilter, magFilter, uWrap, vWrap);
}

TextureDescriptor &TextureDescriptor::set(Ref<GLTexture> newTexture, std::optional<TextureFilter> newMinFilter,
                                          std::optional<TextureFilter> newMagFilter,
                                          std::optional<TextureWrap> newUWrap, std::optional<TextureWrap> newVWrap) {
    texture = std::move(newTexture);
    minFilter = newMinFilter;
    magFilter = newMagFilter;
    uWrap = newUWrap;
    vWrap = newVWrap;
    return *this;
}

// The other's fields are copied into the arguments before the first assignment, so setting a
// descriptor from itself leaves it unchanged.
TextureDescriptor &TextureDescriptor::set(const TextureDescriptor &other) {
    return set(other.texture, other.minFilter, other.magFilter, other.uWrap, other.vWrap);
}

bool TextureDescriptor::equals(const TextureDescriptor &other) const {
    if (&other == this) return true;
    return other.texture == texture && other.minFilter == minFilter && other.magFilter == magFilter &&
           other.uWrap == uWrap && other.vWrap == vWrap;
}

// Each step multiplies by 811 and adds the next value in wrapping 64-bit arithmetic, so the order
// of the values counts. With target 3553 and handle 1 the first step gives 811 * 3553 + 1 =
// 2881484. The last line folds the upper 32 bits into the lower ones before the cast drops them.
int32_t TextureDescriptor::hashCode() const {
    int64_t result = texture ? texture->glTarget : 0;
    result = wrapAdd(wrapMul(int64_t(811), result), int64_t(texture ? texture->getTextureObjectHandle() : 0));
    result = wrapAdd(wrapMul(int64_t(811), result), int64_t(glOf(minFilter)));
    result = wrapAdd(wrapMul(int64_t(811), result), int64_t(glOf(magFilter)));
    result = wrapAdd(wrapMul(int64_t(811), result), int64_t(glOf(uWrap)));
    result = wrapAdd(wrapMul(int64_t(811), result), int64_t(glOf(vWrap)));
    return static_cast<int32_t>(result ^ sar(result, 32));
}

// Goes by target and GL name, not by reference: two texture objects that share both differ here
// only through filters and wraps, though equals tells them apart.
int32_t TextureDescriptor::compareTo(const TextureDescriptor &other) const {
    if (&other == this) return 0;
    int32_t t0 = texture ? texture->glTarget : 0, t1 = other.texture ? other.texture->glTarget : 0;
    if (t0 != t1) return wrapSub(t0, t1);
    int32_t h0 = texture ? texture->getTextureObjectHandle() : 0;
    int32_t h1 = other.texture ? other.texture->getTextureObjectHandle() : 0;
    if (h0 != h1) return wrapSub(h0, h1);
    if (minFilter != other.minFilter) return wrapSub(glOf(minFilter), glOf(other.minFilter));
    if (magFilter != other.magFilter) return wrapSub(glOf(magFilter), glOf(other.magFilter));
    if (uWrap != other.uWrap) return wrapSub(glOf(uWrap), glOf(other.uWrap));
    if (vWrap != other.vWrap) return wrapSub(glOf(vWrap), glOf(other.vWrap));
    return 0;
}

} // namespace vuz
