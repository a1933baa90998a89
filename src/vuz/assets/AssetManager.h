#pragma once
// Loads assets by file name and type, shares each among all who asked for it by a reference count, loads the
// assets it depends on first, and releases it with its dependencies when its last reference is unloaded.
// load() only queues; each update() on the driving (GL) thread advances one step, while files are read and
// decoded on one worker thread named "AssetManager".
//
// Usage: manager.load<Texture>("data/a.png"); manager.finishLoading(); auto t = manager.get<Texture>("data/a.png");

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vuz/assets/LoadedAsset.h"
#include "vuz/assets/loaders/AssetLoader.h"
#include "vuz/utils/Disposable.h"
#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/ObjectSet.h"

namespace vuz {

class AssetErrorListener;
class AssetLoadingTask;
class AsyncExecutor;
class Logger;

class AssetManager : public Object, public Disposable {
public:
    // One stored asset and the references to it.
    class RefCountedContainer : public Object {
    public:
        explicit RefCountedContainer(LoadedAsset object) : object(std::move(object)) {}
        LoadedAsset object;
        int32_t refCount = 1;
    };
    // Makes a loader over the manager's resolver; later libraries register theirs with addDefaultLoader.
    using LoaderFactory = std::function<Ref<AssetLoader>(const Ref<FileHandleResolver> &)>;

    // Construction: over internal files, or the given resolver; the default loaders unless told otherwise.
    AssetManager();
    explicit AssetManager(Ref<FileHandleResolver> resolver, bool defaultLoaders = true);
    // Stops the worker (after cancelling what is in flight) unless dispose() already did.
    ~AssetManager() override;

    // Queries.
    Ref<FileHandleResolver> getFileHandleResolver() const { return resolver_; }
    // The asset under its loaded type; "Asset not loaded: " when absent and required, else none.
    LoadedAsset get(const std::string &fileName, bool required = true);
    // The asset only when loaded under that type.
    LoadedAsset get(const std::string &fileName, const Class *type, bool required = true);
    LoadedAsset get(const AssetDescriptor &desc);
    template <class T> Ref<T> get(const std::string &fileName, bool required = true) {
        return get(fileName, Class::of<T>(), required).template as<T>();
    }
    // Appends every loaded asset of the type and returns out.
    std::vector<LoadedAsset> &getAll(const Class *type, std::vector<LoadedAsset> &out);
    bool contains(const std::string &fileName);
    bool contains(const std::string &fileName, const Class *type);
    bool containsAsset(const LoadedAsset &asset);
    std::optional<std::string> getAssetFileName(const LoadedAsset &asset);
    bool isLoaded(const AssetDescriptor &desc);
    bool isLoaded(const std::string &fileName);
    bool isLoaded(const std::string &fileName, const Class *type);
    Ref<AssetLoader> getLoader(const Class *type);
    // The loader of the longest registered suffix that the name ends with.
    Ref<AssetLoader> getLoader(const Class *type, const std::optional<std::string> &fileName);
    bool isFinished();
    int32_t getLoadedAssets();
    int32_t getQueuedAssets();
    float getProgress();
    int32_t getReferenceCount(const std::string &fileName);
    std::vector<std::string> getAssetNames();
    // The recorded dependency names, or null.
    const std::vector<std::string> *getDependencies(const std::string &fileName);
    const Class *getAssetType(const std::string &fileName);
    // One line per loaded asset: name, type, references and dependencies.
    std::string getDiagnostics();
    Ref<Logger> getLogger() const;

    // Requests and loading.
    void load(const std::string &fileName, const Class *type, Ref<AssetLoaderParameters> parameter = nullptr);
    void load(const AssetDescriptor &desc);
    template <class T> void load(const std::string &fileName, Ref<AssetLoaderParameters> parameter = nullptr) {
        load(fileName, Class::of<T>(), std::move(parameter));
    }
    // One step; true when nothing is left to load.
    bool update();
    // Steps until done or the time (milliseconds) is up; at least one step.
    bool update(int32_t millis);
    void finishLoading();
    // Loads until that asset is there; "Asset not loaded: " when it is neither loaded, queued nor loading.
    LoadedAsset finishLoadingAsset(const std::string &fileName);
    LoadedAsset finishLoadingAsset(const AssetDescriptor &desc);
    template <class T> Ref<T> finishLoadingAsset(const std::string &fileName) {
        return finishLoadingAsset(fileName).template as<T>();
    }
    void unload(const std::string &fileName);
    void clear();
    void dispose() override;

    // Changes.
    void setLoader(const Class *type, const Ref<AssetLoader> &loader);
    void setLoader(const Class *type, const std::optional<std::string> &suffix, const Ref<AssetLoader> &loader);
    void setErrorListener(std::shared_ptr<AssetErrorListener> listener);
    void setLogger(Ref<Logger> logger);
    void setReferenceCount(const std::string &fileName, int32_t count);

    // Used by the loading tasks.
    void injectDependencies(const std::string &parentAssetFilename, const AssetDescriptors &dependendAssetDescs);
    void addAsset(const std::string &fileName, const Class *type, const LoadedAsset &asset);
    // Every failure of a task step passes here; raises it again unless an owner decides otherwise.
    virtual void taskFailed(const Ref<AssetDescriptor> &desc, std::exception_ptr ex);

    // Statics: loaders that every new manager registers after the built-in ones (same type and suffix
    // replaces), for libraries above this one (skins, particle effects, models).
    static void addDefaultLoader(const Class *type, const std::string &suffix, LoaderFactory factory);
    static void removeDefaultLoader(const Class *type, const std::string &suffix);

private:
    using Containers = ObjectMap<std::string, Ref<RefCountedContainer>>;

    void registerDefaultLoaders();
    void nextTask();
    void addTask(const Ref<AssetDescriptor> &desc);
    bool updateTask();
    void injectDependency(const std::string &parentAssetFilename, const Ref<AssetDescriptor> &dependendAssetDesc);
    void incrementRefCountedDependencies(const std::string &parent);
    void handleTaskError(std::exception_ptr failure);
    Ref<RefCountedContainer> containerOf(const std::string &fileName);
    bool isQueuedOrLoading(const std::string &fileName);
    static void callBack(AssetManager &manager, const AssetDescriptor &desc);
    [[noreturn]] static void notLoaded(const std::string &fileName);

    std::unordered_map<const Class *, Ref<Containers>> assets_;
    ObjectMap<std::string, const Class *> assetTypes_;
    std::unordered_map<std::string, std::vector<std::string>> assetDependencies_;
    ObjectSet<std::string> injected_;
    std::unordered_map<const Class *, std::vector<std::pair<std::string, Ref<AssetLoader>>>> loaders_;
    std::vector<Ref<AssetDescriptor>> loadQueue_;
    Ref<AsyncExecutor> executor_;
    std::vector<Ref<AssetLoadingTask>> tasks_;
    std::shared_ptr<AssetErrorListener> listener_;
    int32_t loaded_ = 0;
    int32_t toLoad_ = 0;
    int32_t peakTasks_ = 0;
    const Ref<FileHandleResolver> resolver_;
    Ref<Logger> log_;
    bool disposed_ = false;
    mutable std::recursive_mutex lock_;
};

} // namespace vuz
