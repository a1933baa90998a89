#pragma once
// Loads a Music track through the audio service on the worker thread, so opening the stream stays off the
// driving thread.

#include <mutex>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/AsynchronousAssetLoader.h"

namespace vuz {

class Music;

class MusicLoader : public AsynchronousAssetLoader<Music, AssetLoaderParameters> {
public:
    class MusicParameter : public AssetLoaderParameters {};

    using AsynchronousAssetLoader::AsynchronousAssetLoader;

    // The music made by the last worker half and not yet handed over.
    Ref<Music> getLoadedMusic() const;

    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    void loadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                   const Ref<AssetLoaderParameters> &parameter) override;
    Ref<Music> loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                        const Ref<AssetLoaderParameters> &parameter) override;

private:
    mutable std::mutex lock_;
    Ref<Music> music_;
};

} // namespace vuz
