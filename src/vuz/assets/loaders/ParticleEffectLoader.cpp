/*
 * Loads a particle effect in one step on the driving thread. When the parameters name an atlas,
 * getDependencies declares it, so that load can then fetch it from the manager by the same name;
 * otherwise the images come from a folder and nothing is declared.
 */
#include "vuz/assets/loaders/ParticleEffectLoader.h"

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/files/FileHandle.h"
#include "vuz/files/InFolder.h"
#include "vuz/graphics/g2d/TextureAtlas.h"

namespace vuz {

std::optional<AssetDescriptors> ParticleEffectLoader::getDependencies(const std::string &, const Ref<FileHandle> &,
                                                                      const Ref<AssetLoaderParameters> &parameter) {
    Ref<ParticleEffectParameter> params = parametersAs<ParticleEffectParameter>(parameter);
    if (!params || !params->atlasFile) return std::nullopt;
    return AssetDescriptors{make<AssetDescriptor>(*params->atlasFile, Class::of<TextureAtlas>())};
}

Ref<ParticleEffect> ParticleEffectLoader::load(AssetManager &manager, const std::string &, const Ref<FileHandle> &file,
                                               const Ref<AssetLoaderParameters> &parameter) {
    Ref<ParticleEffectParameter> params = parametersAs<ParticleEffectParameter>(parameter);
    // Made outside the try block, so the handler can still reach it to dispose of it.
    auto effect = make<ParticleEffect>();
    try {
        // The atlas is tested first, so imagesDir is ignored when both are set. With neither, an
        // effect file in "fx" takes its images from "fx".
        if (params && params->atlasFile)
            effect->load(file, *manager.get<TextureAtlas>(*params->atlasFile), params->atlasPrefix);
        else if (params && params->imagesDir)
            effect->load(file, params->imagesDir);
        else
            effect->load(file, folderOf(*file));
    } catch (...) {
        // The images read before the failure would otherwise outlive the effect nobody gets.
        effect->dispose();
        // Passes the original exception on unchanged once the cleanup is done.
        throw;
    }
    return effect;
}

} // namespace vuz
