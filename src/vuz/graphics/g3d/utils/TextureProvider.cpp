/*
 * Makes a texture from an internal file with the provider's own settings, or fetches one from the
 * asset manager.
 */
#include "vuz/graphics/g3d/utils/TextureProvider.h"

#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/files/FileHandle.h"

namespace vuz {

Ref<Texture> TextureProvider::FileTextureProvider::load(const std::string &fileName) {
    auto texture = make<Texture>(Vuz::files->internal(fileName), useMipMaps);
    // Set after construction, so the provider's values replace whatever the new texture started
    // with.
    texture->setFilter(minFilter, magFilter);
    texture->setWrap(uWrap, vWrap);
    return texture;
}

Ref<Texture> TextureProvider::AssetTextureProvider::load(const std::string &fileName) {
    return assetManager.get<Texture>(fileName);
}

} // namespace vuz
