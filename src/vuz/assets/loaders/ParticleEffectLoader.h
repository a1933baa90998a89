#pragma once
// Loads a 2D ParticleEffect on the driving thread, with its images from the regions of an atlas (loaded
// first, as a dependency), from a given folder, or from the folder that holds the effect file.

#include <optional>
#include <string>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/SynchronousAssetLoader.h"
#include "vuz/graphics/g2d/ParticleEffect.h"

namespace vuz {

class ParticleEffectLoader : public SynchronousAssetLoader<ParticleEffect, AssetLoaderParameters> {
public:
    // Where the images come from: the atlas wins over the folder.
    class ParticleEffectParameter : public AssetLoaderParameters {
    public:
        std::optional<std::string> atlasFile;
        // Put in front of every image name looked up in the atlas.
        std::optional<std::string> atlasPrefix;
        Ref<FileHandle> imagesDir;
    };

    using SynchronousAssetLoader::SynchronousAssetLoader;

    // The atlas named in the parameters, or none.
    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    Ref<ParticleEffect> load(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                             const Ref<AssetLoaderParameters> &parameter) override;
};

} // namespace vuz
