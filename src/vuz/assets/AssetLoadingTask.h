#pragma once
// Carries one asset through its loader's steps for the AssetManager: the dependency query, the worker half and
// the driving-thread half. The manager advances only the task on top of its stack, one step per update.

#include <atomic>
#include <mutex>
#include <optional>

#include "vuz/assets/LoadedAsset.h"
#include "vuz/assets/loaders/AssetLoader.h"
#include "vuz/utils/async/AsyncResult.h"
#include "vuz/utils/async/AsyncTask.h"

namespace vuz {

class AssetManager;
class AsyncExecutor;

class AssetLoadingTask : public Object, public AsyncTask<void> {
public:
    const Ref<AssetDescriptor> assetDesc;
    const Ref<AssetLoader> loader;
    // Monotonic nanoseconds at construction when the manager logs at debug level, else 0.
    const int64_t startTime;

    AssetLoadingTask(AssetManager &manager, Ref<AssetDescriptor> assetDesc, Ref<AssetLoader> loader,
                     Ref<AsyncExecutor> executor);

    // The worker's run: the dependency query (injecting what it finds) or the worker half.
    void call() override;
    // One step on the driving thread; whether the asset is now ready.
    bool update();
    // Tells an asynchronous loader that the load in progress was cancelled.
    void unload();

    bool isCancelled() const { return cancel_.load(std::memory_order_acquire); }
    void cancel() { cancel_.store(true, std::memory_order_release); }
    bool isDependenciesLoaded() const { return dependenciesLoaded_.load(std::memory_order_acquire); }
    // The loader's dependencies without duplicates; none when it declared none.
    std::optional<AssetDescriptors> getDependencies() const;
    LoadedAsset getAsset() const;

private:
    void handleSyncLoader();
    void handleAsyncLoader();
    Ref<FileHandle> resolve();
    void storeDependencies(AssetDescriptors dependencies);
    void setAsset(LoadedAsset asset);
    Ref<AsyncResult<void>> submit();
    static void removeDuplicates(AssetDescriptors &array);

    AssetManager &manager_;
    const Ref<AsyncExecutor> executor_;
    std::atomic<bool> asyncDone_{false};
    std::atomic<bool> dependenciesLoaded_{false};
    std::atomic<bool> cancel_{false};
    // Guards the dependencies, the two futures and the asset, which both threads read.
    mutable std::mutex lock_;
    std::optional<AssetDescriptors> dependencies_;
    Ref<AsyncResult<void>> depsFuture_;
    Ref<AsyncResult<void>> loadFuture_;
    LoadedAsset asset_;
};

} // namespace vuz
