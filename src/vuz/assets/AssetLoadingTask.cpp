/*
 * Moves one asset through its loader, a step per update(). A synchronous loader does its work
 * inside update() on the driving thread. For an asynchronous one, update() submits call() to the
 * executor, watches the future and finishes with runLoadSync; call() runs once when the loader
 * declares no dependencies and twice when it does. The flags asyncDone_ and dependenciesLoaded_
 * tell which phase comes next, and lock_ guards the results that both threads read.
 */
#include "vuz/assets/AssetLoadingTask.h"

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/utils/Logger.h"
#include "vuz/utils/TimeUtils.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz/utils/async/AsyncExecutor.h"

namespace vuz {

namespace {
int64_t startTimeFor(AssetManager &manager) {
    return manager.getLogger()->getLevel() == Logger::DEBUG ? TimeUtils::nanoTime() : 0;
}
} // namespace

// startTimeFor gets the parameter, not manager_, because manager_ is declared after startTime and
// is not yet bound when startTime is initialised.
AssetLoadingTask::AssetLoadingTask(AssetManager &manager, Ref<AssetDescriptor> assetDesc, Ref<AssetLoader> loader,
                                   Ref<AsyncExecutor> executor)
    : assetDesc(std::move(assetDesc)), loader(std::move(loader)), startTime(startTimeFor(manager)), manager_(manager),
      executor_(std::move(executor)) {}

void AssetLoadingTask::call() {
    if (isCancelled()) return;
    const Ref<FileHandle> file = resolve();
    if (!isDependenciesLoaded()) {
        // A returned list, even an empty one, ends this run without setting asyncDone_, so the
        // load takes a second run once the dependencies are in. With no list at all the load
        // follows at once in the same run.
        std::optional<AssetDescriptors> found = loader->dependenciesOf(assetDesc->fileName, file, assetDesc->params);
        if (found) {
            storeDependencies(std::move(*found));
            // getDependencies returns a copy, so lock_ is free again before the manager's lock is
            // taken. The driving thread takes the manager's lock first and lock_ second; holding
            // lock_ across this call could deadlock the two.
            manager_.injectDependencies(assetDesc->fileName, *getDependencies());
            return;
        }
    }
    loader->runLoadAsync(manager_, assetDesc->fileName, file, assetDesc->params);
    asyncDone_.store(true, std::memory_order_release);
}

bool AssetLoadingTask::update() {
    if (loader->isSynchronous())
        handleSyncLoader();
    else
        handleAsyncLoader();
    return static_cast<bool>(getAsset());
}

void AssetLoadingTask::unload() {
    if (loader->isSynchronous()) return;
    loader->runUnloadAsync(manager_, assetDesc->fileName, resolve(), assetDesc->params);
}

std::optional<AssetDescriptors> AssetLoadingTask::getDependencies() const {
    std::lock_guard lock(lock_);
    return dependencies_;
}

LoadedAsset AssetLoadingTask::getAsset() const {
    std::lock_guard lock(lock_);
    return asset_;
}

void AssetLoadingTask::handleSyncLoader() {
    const Ref<FileHandle> file = resolve();
    if (!isDependenciesLoaded()) {
        dependenciesLoaded_.store(true, std::memory_order_release);
        std::optional<AssetDescriptors> found = loader->dependenciesOf(assetDesc->fileName, file, assetDesc->params);
        if (!found) {
            setAsset(loader->runLoad(manager_, assetDesc->fileName, file, assetDesc->params));
            return;
        }
        // Dependencies that still need loading land above this task on the manager's stack. This
        // task's next update() therefore comes after theirs and takes the else branch, where they
        // can be used.
        storeDependencies(std::move(*found));
        manager_.injectDependencies(assetDesc->fileName, *getDependencies());
    } else {
        setAsset(loader->runLoad(manager_, assetDesc->fileName, file, assetDesc->params));
    }
}

void AssetLoadingTask::handleAsyncLoader() {
    Ref<AsyncResult<void>> depsFuture, loadFuture;
    {
        std::lock_guard lock(lock_);
        depsFuture = depsFuture_;
        loadFuture = loadFuture_;
    }
    if (!isDependenciesLoaded()) {
        if (!depsFuture) {
            Ref<AsyncResult<void>> submitted = submit();
            std::lock_guard lock(lock_);
            depsFuture_ = std::move(submitted);
        } else if (depsFuture->isDone()) {
            try {
                depsFuture->get();
            } catch (...) {
                throw VuzRuntimeException("Couldn't load dependencies of asset: " + assetDesc->fileName,
                                          std::current_exception());
            }
            // Set only once the future is done, so a run of call() never sees the flag change
            // midway. If asyncDone_ is already true, that run found no dependencies and did the
            // worker half too, and the asset can be finished in this same step.
            dependenciesLoaded_.store(true, std::memory_order_release);
            if (asyncDone_.load(std::memory_order_acquire))
                setAsset(loader->runLoadSync(manager_, assetDesc->fileName, resolve(), assetDesc->params));
        }
        return;
    }
    if (!loadFuture && !asyncDone_.load(std::memory_order_acquire)) {
        Ref<AsyncResult<void>> submitted = submit();
        std::lock_guard lock(lock_);
        loadFuture_ = std::move(submitted);
    } else if (asyncDone_.load(std::memory_order_acquire)) {
        setAsset(loader->runLoadSync(manager_, assetDesc->fileName, resolve(), assetDesc->params));
    } else if (loadFuture->isDone()) {
        // A run that failed raises its exception from get(). asyncDone_ can also turn true between
        // the check above and isDone(); then get() returns normally and the asset is finished
        // here.
        try {
            loadFuture->get();
        } catch (...) {
            throw VuzRuntimeException("Couldn't load asset: " + assetDesc->fileName, std::current_exception());
        }
        setAsset(loader->runLoadSync(manager_, assetDesc->fileName, resolve(), assetDesc->params));
    }
}

// A descriptor is resolved once; a file given with it is never resolved again.
Ref<FileHandle> AssetLoadingTask::resolve() {
    if (Ref<FileHandle> file = assetDesc->getFile()) return file;
    Ref<FileHandle> file = loader->resolve(assetDesc->fileName);
    assetDesc->setFile(file);
    return file;
}

void AssetLoadingTask::storeDependencies(AssetDescriptors dependencies) {
    removeDuplicates(dependencies);
    std::lock_guard lock(lock_);
    dependencies_ = std::move(dependencies);
}

void AssetLoadingTask::setAsset(LoadedAsset asset) {
    std::lock_guard lock(lock_);
    asset_ = std::move(asset);
}

namespace {
// The future of a run holds what it runs while the task holds the future: running the task through a weak
// link keeps that from being a cycle. A task that is gone was dropped by the manager and has nothing to do.
class WeakRun : public AsyncTask<void> {
public:
    explicit WeakRun(std::weak_ptr<AssetLoadingTask> task) : task_(std::move(task)) {}
    void call() override {
        if (Ref<AssetLoadingTask> task = task_.lock()) task->call();
    }

private:
    const std::weak_ptr<AssetLoadingTask> task_;
};
} // namespace

Ref<AsyncResult<void>> AssetLoadingTask::submit() {
    // shared_from_this needs a task already owned by a shared pointer, so the constructor cannot
    // submit.
    auto self = std::static_pointer_cast<AssetLoadingTask>(shared_from_this());
    return executor_->submit<void>(std::make_shared<WeakRun>(self));
}

// Keeps the first of each run of requests with the same name and type, in their order.
void AssetLoadingTask::removeDuplicates(AssetDescriptors &array) {
    // Counting j down means an erase never skips an element, and erasing only behind i keeps the
    // reference first valid. [A, B, A, A] loses index 3, then index 2, and ends as [A, B].
    for (size_t i = 0; i < array.size(); i++) {
        const Ref<AssetDescriptor> &first = array[i];
        for (size_t j = array.size() - 1; j > i; j--)
            if (array[j]->type == first->type && array[j]->fileName == first->fileName)
                array.erase(array.begin() + static_cast<std::ptrdiff_t>(j));
    }
}

} // namespace vuz
