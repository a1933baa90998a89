#pragma once
// A texture (not owned) with the filters and wraps to bind it with; a missing filter or wrap leaves the
// texture's own setting. Held by value in texture and cube-map attributes.

#include <cstdint>
#include <optional>

#include "vuz/graphics/GLTexture.h"

namespace vuz {

class TextureDescriptor {
public:
    using TextureFilter = GLTexture::TextureFilter;
    using TextureWrap = GLTexture::TextureWrap;

    Ref<GLTexture> texture;
    std::optional<TextureFilter> minFilter;
    std::optional<TextureFilter> magFilter;
    std::optional<TextureWrap> uWrap;
    std::optional<TextureWrap> vWrap;

    TextureDescriptor() = default;
    explicit TextureDescriptor(Ref<GLTexture> texture) : texture(std::move(texture)) {}
    TextureDescriptor(Ref<GLTexture> texture, std::optional<TextureFilter> minFilter,
                      std::optional<TextureFilter> magFilter, std::optional<TextureWrap> uWrap,
                      std::optional<TextureWrap> vWrap);

    TextureDescriptor &set(Ref<GLTexture> texture, std::optional<TextureFilter> minFilter,
                           std::optional<TextureFilter> magFilter, std::optional<TextureWrap> uWrap,
                           std::optional<TextureWrap> vWrap);
    TextureDescriptor &set(const TextureDescriptor &other);

    // The same texture object and identical filters and wraps.
    bool equals(const TextureDescriptor &other) const;
    // Over the texture's target and GL name and the GL values of the filters and wraps (0 when missing).
    int32_t hashCode() const;
    // Target, then GL name, then the filters and wraps in turn.
    int32_t compareTo(const TextureDescriptor &other) const;
};

} // namespace vuz
