#pragma once
// Loads a BitmapFont: the worker reads the font file and names its page textures (or the atlas holding its
// page) as dependencies; the driving thread builds the font over them.

#include <optional>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/AsynchronousAssetLoader.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/BitmapFont.h"

namespace vuz {

class BitmapFontLoader : public AsynchronousAssetLoader<BitmapFont, AssetLoaderParameters> {
public:
    class BitmapFontParameter : public AssetLoaderParameters {
    public:
        bool flip = false;
        bool genMipMaps = false;
        Texture::TextureFilter minFilter = Texture::TextureFilter::Nearest;
        Texture::TextureFilter magFilter = Texture::TextureFilter::Nearest;
        // Font data ready to use instead of the file's.
        Ref<BitmapFont::BitmapFontData> bitmapFontData;
        // An atlas holding the font's page, instead of page textures.
        std::optional<std::string> atlasName;
    };

    using AsynchronousAssetLoader::AsynchronousAssetLoader;

    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    void loadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                   const Ref<AssetLoaderParameters> &parameter) override;
    // "Could not find font region " + name + " in atlas " + atlas name when the atlas lacks the page.
    Ref<BitmapFont> loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                             const Ref<AssetLoaderParameters> &parameter) override;

private:
    Ref<BitmapFont::BitmapFontData> data_;
};

} // namespace vuz
