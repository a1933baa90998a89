#pragma once
// Loads a Sound through the audio service on the worker thread, so the platform's decoding stays off the
// driving thread.

#include <mutex>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/AsynchronousAssetLoader.h"

namespace vuz {

class Sound;

class SoundLoader : public AsynchronousAssetLoader<Sound, AssetLoaderParameters> {
public:
    class SoundParameter : public AssetLoaderParameters {};

    using AsynchronousAssetLoader::AsynchronousAssetLoader;

    // The sound made by the last worker half and not yet handed over.
    Ref<Sound> getLoadedSound() const;

    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    void loadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                   const Ref<AssetLoaderParameters> &parameter) override;
    Ref<Sound> loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                        const Ref<AssetLoaderParameters> &parameter) override;

private:
    mutable std::mutex lock_;
    Ref<Sound> sound_;
};

} // namespace vuz
