/*
 * Keeps one slot per texture unit, holding the address of the texture last bound there, and
 * searches the slots by address before binding anything. Slots hold entries only between begin and
 * end, both of which clear them, while the two counters run on across frames.
 */
#include "vuz/graphics/g3d/utils/DefaultTextureBinder.h"

#include <algorithm>

#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/g3d/utils/TextureDescriptor.h"

namespace vuz {

DefaultTextureBinder::DefaultTextureBinder(int32_t count, int32_t offset)
    : textures_(static_cast<size_t>(std::max(count, 1)), nullptr), offset_(offset) {}

void DefaultTextureBinder::begin() {
    std::fill(textures_.begin(), textures_.end(), nullptr);
    next_ = 0;
}

void DefaultTextureBinder::end() {
    std::fill(textures_.begin(), textures_.end(), nullptr);
    // Later 2D drawing expects unit 0 to be the active one.
    Vuz::gl->glActiveTexture(GL20::GL_TEXTURE0);
}

int32_t DefaultTextureBinder::bind(const TextureDescriptor &descriptor) {
    if (!descriptor.texture) return -1;
    int32_t unit = bind(*descriptor.texture);
    descriptor.texture->unsafeSetFilter(descriptor.minFilter, descriptor.magFilter);
    descriptor.texture->unsafeSetWrap(descriptor.uWrap, descriptor.vWrap);
    return unit;
}

int32_t DefaultTextureBinder::bind(GLTexture &texture) {
    for (size_t i = 0; i < textures_.size(); i++)
        if (textures_[i] == &texture) {
            reused_++;
            // Nothing is bound here, but the unit must still become active, because GL parameter
            // calls act on the active unit's texture.
            Vuz::gl->glActiveTexture(GL20::GL_TEXTURE0 + offset_ + static_cast<int32_t>(i));
            return offset_ + static_cast<int32_t>(i);
        }
    int32_t slot = next_;
    // With three slots the order is 0, 1, 2, 0, so a fourth distinct texture replaces the first.
    next_ = (next_ + 1) % static_cast<int32_t>(textures_.size());
    textures_[slot] = &texture;
    binds_++;
    texture.bind(offset_ + slot);
    return offset_ + slot;
}

} // namespace vuz
