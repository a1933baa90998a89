#pragma once
// Loads a TextureAtlas on the driving thread: reading the atlas file names its page textures as dependencies,
// and the atlas is built over them once they are loaded.

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/SynchronousAssetLoader.h"
#include "vuz/graphics/g2d/TextureAtlas.h"

namespace vuz {

class TextureAtlasLoader : public SynchronousAssetLoader<TextureAtlas, AssetLoaderParameters> {
public:
    class TextureAtlasParameter : public AssetLoaderParameters {
    public:
        TextureAtlasParameter() = default;
        explicit TextureAtlasParameter(bool flip) : flip(flip) {}
        bool flip = false;
    };

    using SynchronousAssetLoader::SynchronousAssetLoader;

    // One Texture per page, each with the page's format, mip-maps and filters; never none.
    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &atlasFile,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    Ref<TextureAtlas> load(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                           const Ref<AssetLoaderParameters> &parameter) override;

private:
    Ref<TextureAtlas::TextureAtlasData> data_;
};

} // namespace vuz
