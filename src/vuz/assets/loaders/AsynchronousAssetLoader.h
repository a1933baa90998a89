#pragma once
// A loader in two halves: loadAsync on the manager's worker thread (files, decoding, no GL), then loadSync on
// the thread that drives the manager (GL objects). The manager runs one load at a time, so a loader may keep
// the load in progress in its own fields between the halves.

#include "vuz/assets/loaders/AssetLoader.h"

namespace vuz {

template <class T, class P> class AsynchronousAssetLoader : public AssetLoader {
public:
    using AssetLoader::AssetLoader;

    virtual std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                            const Ref<P> &parameter) = 0;
    virtual void loadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                           const Ref<P> &parameter) = 0;
    // Called when a load in progress is cancelled; nothing by default.
    virtual void unloadAsync(AssetManager &, const std::string &, const Ref<FileHandle> &, const Ref<P> &) {}
    virtual Ref<T> loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                            const Ref<P> &parameter) = 0;

    std::optional<AssetDescriptors> dependenciesOf(const std::string &fileName, const Ref<FileHandle> &file,
                                                   const Ref<AssetLoaderParameters> &parameter) override {
        return getDependencies(fileName, file, parametersAs<P>(parameter));
    }
    bool isSynchronous() const override { return false; }
    void runLoadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                      const Ref<AssetLoaderParameters> &parameter) override {
        loadAsync(manager, fileName, file, parametersAs<P>(parameter));
    }
    void runUnloadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                        const Ref<AssetLoaderParameters> &parameter) override {
        unloadAsync(manager, fileName, file, parametersAs<P>(parameter));
    }
    LoadedAsset runLoadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                            const Ref<AssetLoaderParameters> &parameter) override {
        return LoadedAsset(loadSync(manager, fileName, file, parametersAs<P>(parameter)));
    }
};

} // namespace vuz
