/*
 * Declares a two-half loader that passes a decoded pixmap from the worker to the driving thread
 * through a single field.
 */
#pragma once
// Loads a Pixmap: decoded on the worker, handed over on the driving thread.

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/AsynchronousAssetLoader.h"

namespace vuz {

class Pixmap;

class PixmapLoader : public AsynchronousAssetLoader<Pixmap, AssetLoaderParameters> {
public:
    // Adds no settings: the loader's overrides ignore their parameters.
    class PixmapParameter : public AssetLoaderParameters {};

    using AsynchronousAssetLoader::AsynchronousAssetLoader;

    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    void loadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                   const Ref<AssetLoaderParameters> &parameter) override;
    Ref<Pixmap> loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                         const Ref<AssetLoaderParameters> &parameter) override;

private:
    // Set by a finished loadAsync and emptied by the loadSync that follows. It has no lock of its
    // own, so it relies on the two halves never overlapping.
    Ref<Pixmap> pixmap_;
};

} // namespace vuz
