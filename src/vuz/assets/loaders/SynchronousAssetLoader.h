/*
 * Adapts typed loaders to the untyped AssetLoader interface. The overrides dependenciesOf and
 * runLoad cast the parameters to P and pass them on to getDependencies and load, which a subclass
 * supplies.
 */
#pragma once
// A loader that does all its work on the thread that drives the manager: a dependency query, then load.

#include "vuz/assets/loaders/AssetLoader.h"

namespace vuz {

// T is the asset type and P the parameter class handed to the subclass. A loader that sets P to
// the base AssetLoaderParameters, as TextureAtlasLoader does, has to cast to its own parameter
// class itself.
template <class T, class P> class SynchronousAssetLoader : public AssetLoader {
public:
    using AssetLoader::AssetLoader;

    virtual std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                            const Ref<P> &parameter) = 0;
    virtual Ref<T> load(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                        const Ref<P> &parameter) = 0;

    std::optional<AssetDescriptors> dependenciesOf(const std::string &fileName, const Ref<FileHandle> &file,
                                                   const Ref<AssetLoaderParameters> &parameter) override {
        return getDependencies(fileName, file, parametersAs<P>(parameter));
    }
    bool isSynchronous() const override { return true; }
    LoadedAsset runLoad(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                        const Ref<AssetLoaderParameters> &parameter) override {
        return LoadedAsset(load(manager, fileName, file, parametersAs<P>(parameter)));
    }
};

} // namespace vuz
