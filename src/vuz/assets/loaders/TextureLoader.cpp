/*
 * Splits a texture load in two: loadAsync chooses the image data and prepares it, and loadSync
 * turns that data into a texture. The halves meet in info_, which holds one load at a time, so
 * loadSync must follow its loadAsync before the next one starts.
 */
#include "vuz/assets/loaders/TextureLoader.h"

#include "vuz/graphics/TextureData.h"

namespace vuz {

std::optional<AssetDescriptors> TextureLoader::getDependencies(const std::string &, const Ref<FileHandle> &,
                                                               const Ref<AssetLoaderParameters> &) {
    return std::nullopt;
}

void TextureLoader::loadAsync(AssetManager &, const std::string &fileName, const Ref<FileHandle> &file,
                              const Ref<AssetLoaderParameters> &parameter) {
    auto own = parametersAs<TextureParameter>(parameter);
    info_.filename = fileName;
    if (!own || !own->textureData) {
        info_.texture = own ? own->texture : nullptr;
        info_.data =
            TextureData::Factory::loadFromFile(file, own ? own->format : std::nullopt, own ? own->genMipMaps : false);
    } else {
        info_.data = own->textureData;
        info_.texture = own->texture;
    }
    // Data handed in through the parameters may be prepared already, and is then used as it is.
    if (!info_.data->isPrepared()) info_.data->prepare();
}

Ref<Texture> TextureLoader::loadSync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                                     const Ref<AssetLoaderParameters> &parameter) {
    // Clears both slots, so the loader does not keep the texture or its image data alive.
    Ref<Texture> texture = std::exchange(info_.texture, nullptr);
    Ref<TextureData> data = std::exchange(info_.data, nullptr);
    if (texture)
        texture->load(data);
    else
        texture = make<Texture>(data);
    // Without parameters the texture keeps the filters and wraps it already has.
    if (auto own = parametersAs<TextureParameter>(parameter)) {
        texture->setFilter(own->minFilter, own->magFilter);
        texture->setWrap(own->wrapU, own->wrapV);
    }
    return texture;
}

} // namespace vuz
