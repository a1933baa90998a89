#pragma once
// Loads a Cubemap from KTX data (".ktx", or gzip-compressed ".zktx") read on the worker, or from data given in
// the parameters; the driving thread makes (or reloads) the cube texture.

#include <optional>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/AsynchronousAssetLoader.h"
#include "vuz/graphics/Cubemap.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"

namespace vuz {

class CubemapData;

class CubemapLoader : public AsynchronousAssetLoader<Cubemap, AssetLoaderParameters> {
public:
    class CubemapParameter : public AssetLoaderParameters {
    public:
        std::optional<Pixmap::Format> format;
        // A cube texture to reload instead of making a new one.
        Ref<Cubemap> cubemap;
        // Data ready to use instead of the file's.
        Ref<CubemapData> cubemapData;
        Texture::TextureFilter minFilter = Texture::TextureFilter::Nearest;
        Texture::TextureFilter magFilter = Texture::TextureFilter::Nearest;
        Texture::TextureWrap wrapU = Texture::TextureWrap::ClampToEdge;
        Texture::TextureWrap wrapV = Texture::TextureWrap::ClampToEdge;
    };
    // The load in progress, written by the worker half and read by the driving half after it.
    struct CubemapLoaderInfo {
        std::string filename;
        Ref<CubemapData> data;
        Ref<Cubemap> cubemap;
    };

    using AsynchronousAssetLoader::AsynchronousAssetLoader;

    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    void loadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                   const Ref<AssetLoaderParameters> &parameter) override;
    // "Couldn't load asset: " when the file was no KTX data and no data was given.
    Ref<Cubemap> loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                          const Ref<AssetLoaderParameters> &parameter) override;

private:
    CubemapLoaderInfo info_;
};

} // namespace vuz
