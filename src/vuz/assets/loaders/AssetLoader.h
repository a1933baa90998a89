#pragma once
// The base of every asset loader: the resolver that finds files, and the type-free entry points through which
// the loading task drives a loader. Loaders derive from SynchronousAssetLoader or AsynchronousAssetLoader,
// which give these entry points typed forms.

#include <optional>
#include <string>
#include <vector>

#include "vuz/assets/LoadedAsset.h"
#include "vuz/utils/Object.h"

namespace vuz {

class AssetDescriptor;
class AssetLoaderParameters;
class AssetManager;
class FileHandle;
class FileHandleResolver;

using AssetDescriptors = std::vector<Ref<AssetDescriptor>>;

class AssetLoader : public Object {
public:
    explicit AssetLoader(Ref<FileHandleResolver> resolver);

    // The file of an asset name, through the loader's resolver.
    virtual Ref<FileHandle> resolve(const std::string &fileName);

    // The assets to load first; none when the asset needs nothing else (an empty list still counts as
    // declared). The parameters must be of the loader's own class: CastException otherwise.
    virtual std::optional<AssetDescriptors> dependenciesOf(const std::string &fileName, const Ref<FileHandle> &file,
                                                           const Ref<AssetLoaderParameters> &parameter) = 0;

    // Whether the whole load happens on the driving thread (runLoad) rather than in two halves.
    virtual bool isSynchronous() const = 0;
    // Synchronous loaders: the one step on the driving thread.
    virtual LoadedAsset runLoad(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                                const Ref<AssetLoaderParameters> &parameter);
    // Asynchronous loaders: the worker half, its cancellation, and the driving-thread half.
    virtual void runLoadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                              const Ref<AssetLoaderParameters> &parameter);
    virtual void runUnloadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                                const Ref<AssetLoaderParameters> &parameter);
    virtual LoadedAsset runLoadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                                    const Ref<AssetLoaderParameters> &parameter);

protected:
    // The parameters as the loader's own class P (null stays null).
    template <class P> static Ref<P> parametersAs(const Ref<AssetLoaderParameters> &parameter) {
        if (!parameter) return nullptr;
        if (auto own = std::dynamic_pointer_cast<P>(parameter)) return own;
        wrongParameters(*parameter, Class::of<P>());
    }

    Ref<FileHandleResolver> resolver;

private:
    [[noreturn]] static void wrongParameters(const AssetLoaderParameters &given, const Class *expected);
};

} // namespace vuz
