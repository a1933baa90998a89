#pragma once
// How a model being built turns a texture file name into a texture: from the asset manager, which loaded it
// beforehand and keeps owning it, or straight from an internal file, each call making a new texture.

#include <string>

#include "vuz/graphics/Texture.h"

namespace vuz {

class AssetManager;

class TextureProvider {
public:
    class FileTextureProvider;
    class AssetTextureProvider;

    virtual ~TextureProvider() = default;
    virtual Ref<Texture> load(const std::string &fileName) = 0;
};

class TextureProvider::FileTextureProvider : public TextureProvider {
public:
    Texture::TextureFilter minFilter = Texture::TextureFilter::Linear;
    Texture::TextureFilter magFilter = Texture::TextureFilter::Linear;
    Texture::TextureWrap uWrap = Texture::TextureWrap::Repeat;
    Texture::TextureWrap vWrap = Texture::TextureWrap::Repeat;
    bool useMipMaps = false;

    FileTextureProvider() = default;
    FileTextureProvider(Texture::TextureFilter minFilter, Texture::TextureFilter magFilter, Texture::TextureWrap uWrap,
                        Texture::TextureWrap vWrap, bool useMipMaps)
        : minFilter(minFilter), magFilter(magFilter), uWrap(uWrap), vWrap(vWrap), useMipMaps(useMipMaps) {}

    // A new texture owned by the caller; "Couldn't load file: " when the image cannot be read.
    Ref<Texture> load(const std::string &fileName) override;
};

class TextureProvider::AssetTextureProvider : public TextureProvider {
public:
    // Not owned.
    AssetManager &assetManager;

    explicit AssetTextureProvider(AssetManager &assetManager) : assetManager(assetManager) {}

    // The texture the manager holds under that name; "Asset not loaded: " when it holds none.
    Ref<Texture> load(const std::string &fileName) override;
};

} // namespace vuz
