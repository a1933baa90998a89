#pragma once
// Loads a Texture: the worker reads and decodes the image data, the driving thread makes (or reloads) the GL
// texture and applies the parameters' filters and wraps.

#include <optional>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/AsynchronousAssetLoader.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"

namespace vuz {

class TextureData;

class TextureLoader : public AsynchronousAssetLoader<Texture, AssetLoaderParameters> {
public:
    class TextureParameter : public AssetLoaderParameters {
    public:
        // None keeps the file's own format.
        std::optional<Pixmap::Format> format;
        bool genMipMaps = false;
        // A texture to reload instead of making a new one.
        Ref<Texture> texture;
        // Data ready to use instead of the file's.
        Ref<TextureData> textureData;
        Texture::TextureFilter minFilter = Texture::TextureFilter::Nearest;
        Texture::TextureFilter magFilter = Texture::TextureFilter::Nearest;
        Texture::TextureWrap wrapU = Texture::TextureWrap::ClampToEdge;
        Texture::TextureWrap wrapV = Texture::TextureWrap::ClampToEdge;
    };
    // The load in progress, written by the worker half and read by the driving half after it.
    struct TextureLoaderInfo {
        std::string filename;
        Ref<TextureData> data;
        Ref<Texture> texture;
    };

    using AsynchronousAssetLoader::AsynchronousAssetLoader;

    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    void loadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                   const Ref<AssetLoaderParameters> &parameter) override;
    Ref<Texture> loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                          const Ref<AssetLoaderParameters> &parameter) override;

private:
    TextureLoaderInfo info_;
};

} // namespace vuz
