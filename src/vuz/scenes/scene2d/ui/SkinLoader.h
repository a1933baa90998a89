#pragma once
// Loads a Skin through the asset manager: its atlas is a dependency, the skin is built over it, given the
// parameter's resources, then its file is read. Every new asset manager has it for Skin, registered by this
// library.

#include <optional>
#include <string>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/AsynchronousAssetLoader.h"
#include "vuz/scenes/scene2d/ui/Skin.h"

namespace vuz {

class SkinLoader : public AsynchronousAssetLoader<Skin, AssetLoaderParameters> {
public:
    class SkinParameter : public AssetLoaderParameters {
    public:
        SkinParameter() = default;
        explicit SkinParameter(Ref<Skin::Resources> resources) : resources(std::move(resources)) {}
        explicit SkinParameter(std::string textureAtlasPath) : textureAtlasPath(std::move(textureAtlasPath)) {}
        SkinParameter(std::string textureAtlasPath, Ref<Skin::Resources> resources)
            : textureAtlasPath(std::move(textureAtlasPath)), resources(std::move(resources)) {}

        // None: the skin file's path with ".atlas" in place of its extension.
        std::optional<std::string> textureAtlasPath;
        // Added to the skin before its file is read.
        Ref<Skin::Resources> resources;
    };

    using AsynchronousAssetLoader::AsynchronousAssetLoader;

    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    void loadAsync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                   const Ref<AssetLoaderParameters> &) override {}
    Ref<Skin> loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                       const Ref<AssetLoaderParameters> &parameter) override;

protected:
    // The skin over the loaded atlas, before the file is read.
    virtual Ref<Skin> newSkin(const Ref<TextureAtlas> &atlas);

private:
    static std::string atlasPath(const Ref<FileHandle> &file, const Ref<AssetLoaderParameters> &parameter);
};

} // namespace vuz
