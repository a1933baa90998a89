/*
 * Queues asset requests, loads them step by step and keeps the results with reference counts.
 * load() appends to loadQueue_; update() turns the front request into a task and advances the task
 * at the back of tasks_, where dependencies are pushed above the asset that needs them. A finished
 * asset is stored in assets_ by type and name, while assetTypes_ maps a name to its one type.
 * unload() takes references back, dependencies included, and disposes at zero. lock_ is re-entered
 * by nested calls and also taken by the worker through injectDependencies.
 */
#include "vuz/assets/AssetManager.h"

#include <algorithm>

#include "vuz/Audio.h"
#include "vuz/Music.h"
#include "vuz/Sound.h"
#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetErrorListener.h"
#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/AssetLoadingTask.h"
#include "vuz/assets/loaders/BitmapFontLoader.h"
#include "vuz/assets/loaders/CubemapLoader.h"
#include "vuz/assets/loaders/I18NBundleLoader.h"
#include "vuz/assets/loaders/MusicLoader.h"
#include "vuz/assets/loaders/ParticleEffectLoader.h"
#include "vuz/assets/loaders/PixmapLoader.h"
#include "vuz/assets/loaders/PolygonRegionLoader.h"
#include "vuz/assets/loaders/ShaderProgramLoader.h"
#include "vuz/assets/loaders/SoundLoader.h"
#include "vuz/assets/loaders/TextureAtlasLoader.h"
#include "vuz/assets/loaders/TextureLoader.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/utils/I18NBundle.h"
#include "vuz/utils/Logger.h"
#include "vuz/utils/ObjectIntMap.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/TimeUtils.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz/utils/async/AsyncExecutor.h"
#include "vuz/utils/async/ThreadUtils.h"

namespace vuz {

namespace {

// Holds a factory instead of a loader because a loader is built around the resolver of one
// particular manager.
struct DefaultLoader {
    const Class *type;
    std::string suffix;
    AssetManager::LoaderFactory factory;
};

// Created on first use, so a registration made during static initialisation finds it ready.
// Callers hold defaultLoadersLock() while they touch the list.
std::vector<DefaultLoader> &defaultLoaders() {
    static std::vector<DefaultLoader> loaders;
    return loaders;
}

std::mutex &defaultLoadersLock() {
    static std::mutex lock;
    return lock;
}

// Both types are dereferenced and must not be null. The where text completes the sentence, as in
// "already in preload queue".
std::string typeConflict(const std::string &fileName, const char *where, const Class *expected, const Class *found) {
    return "Asset with name '" + fileName + "' already " + where +
           ", but has different type (expected: " + expected->getSimpleName() + ", found: " + found->getSimpleName() +
           ")";
}

// The keys of a map in its table order, as a snapshot that later changes to the map leave alone.
template <class V> std::vector<std::string> keysOf(ObjectMap<std::string, V> &map) {
    Ref<Array<std::string>> keys = map.keys()->toArray();
    return std::vector<std::string>(keys->items.begin(), keys->items.begin() + keys->size);
}

} // namespace

AssetManager::AssetManager() : AssetManager(std::make_shared<InternalFileHandleResolver>()) {}

AssetManager::AssetManager(Ref<FileHandleResolver> resolver, bool defaultLoaders)
    : resolver_(std::move(resolver)), log_(make<Logger>("AssetManager", Logger::NONE)) {
    // Has to come after log_ is set, since setLoader writes to it.
    if (defaultLoaders) registerDefaultLoaders();
    executor_ = make<AsyncExecutor>(1, "AssetManager");
}

AssetManager::~AssetManager() {
    // After dispose() there is nothing left to do. Without it, the destructor cancels the tasks
    // and stops the executor but unloads no assets.
    if (disposed_) return;
    // A task still queued on the worker holds a reference to this manager: it must find itself cancelled.
    {
        std::lock_guard lock(lock_);
        for (const auto &task : tasks_)
            task->cancel();
    }
    // Called with lock_ released, because a run still on the worker may want that lock in
    // injectDependencies.
    executor_->dispose();
}

void AssetManager::registerDefaultLoaders() {
    setLoader(Class::of<BitmapFont>(), make<BitmapFontLoader>(resolver_));
    setLoader(Class::of<Music>(), make<MusicLoader>(resolver_));
    setLoader(Class::of<Pixmap>(), make<PixmapLoader>(resolver_));
    setLoader(Class::of<Sound>(), make<SoundLoader>(resolver_));
    setLoader(Class::of<TextureAtlas>(), make<TextureAtlasLoader>(resolver_));
    setLoader(Class::of<Texture>(), make<TextureLoader>(resolver_));
    setLoader(Class::of<ParticleEffect>(), make<ParticleEffectLoader>(resolver_));
    setLoader(Class::of<PolygonRegion>(), make<PolygonRegionLoader>(resolver_));
    setLoader(Class::of<I18NBundle>(), make<I18NBundleLoader>(resolver_));
    setLoader(Class::of<ShaderProgram>(), make<ShaderProgramLoader>(resolver_));
    setLoader(Class::of<Cubemap>(), make<CubemapLoader>(resolver_));
    // Skins, 3D particle effects and models come from libraries above this one, through addDefaultLoader.
    std::vector<DefaultLoader> added;
    {
        // The list is copied so that the factories run without this lock. It is not recursive, and
        // a factory that registered another loader would otherwise block on itself.
        std::lock_guard lock(defaultLoadersLock());
        added = defaultLoaders();
    }
    // Applied after the built-in loaders, so an added loader with the same type and an empty
    // suffix replaces the built-in one.
    for (const auto &loader : added)
        setLoader(loader.type, loader.suffix, loader.factory(resolver_));
}

void AssetManager::addDefaultLoader(const Class *type, const std::string &suffix, LoaderFactory factory) {
    if (!type) throw ArgumentException("type cannot be null.");
    if (!factory) throw ArgumentException("loader cannot be null.");
    std::lock_guard lock(defaultLoadersLock());
    auto &loaders = defaultLoaders();
    // One entry is kept per type and suffix: registering the same pair again swaps the factory.
    // Managers that already exist keep the loaders they have.
    for (auto &loader : loaders)
        if (loader.type == type && loader.suffix == suffix) {
            loader.factory = std::move(factory);
            return;
        }
    loaders.push_back({type, suffix, std::move(factory)});
}

void AssetManager::removeDefaultLoader(const Class *type, const std::string &suffix) {
    std::lock_guard lock(defaultLoadersLock());
    std::erase_if(defaultLoaders(),
                  [&](const DefaultLoader &loader) { return loader.type == type && loader.suffix == suffix; });
}

// Queries.

LoadedAsset AssetManager::get(const std::string &fileName, bool required) {
    std::lock_guard lock(lock_);
    if (Ref<RefCountedContainer> container = containerOf(fileName)) return container->object;
    // notLoaded throws, so the null return is reached only when the asset is not required.
    if (required) notLoaded(fileName);
    return nullptr;
}

LoadedAsset AssetManager::get(const std::string &fileName, const Class *type, bool required) {
    std::lock_guard lock(lock_);
    // A name loaded under another type counts as not loaded here: "a.png" stored as a Texture is
    // not found when asked for as a Pixmap.
    auto found = assets_.find(type);
    if (found != assets_.end())
        if (Ref<RefCountedContainer> container = found->second->get(fileName)) return container->object;
    if (required) notLoaded(fileName);
    return nullptr;
}

LoadedAsset AssetManager::get(const AssetDescriptor &desc) {
    return get(desc.fileName, desc.type, true);
}

std::vector<LoadedAsset> &AssetManager::getAll(const Class *type, std::vector<LoadedAsset> &out) {
    std::lock_guard lock(lock_);
    auto found = assets_.find(type);
    if (found == assets_.end()) return out;
    // Results are appended; whatever out already holds stays.
    for (const std::string &name : keysOf(*found->second))
        if (Ref<RefCountedContainer> container = found->second->get(name)) out.push_back(container->object);
    return out;
}

bool AssetManager::contains(const std::string &fileName) {
    std::lock_guard lock(lock_);
    // The front task is the asset that was requested. Dependencies being loaded above it are not
    // looked at, unlike in isQueuedOrLoading.
    if (!tasks_.empty() && tasks_.front()->assetDesc->fileName == fileName) return true;
    for (const auto &desc : loadQueue_)
        if (desc->fileName == fileName) return true;
    return isLoaded(fileName);
}

bool AssetManager::contains(const std::string &fileName, const Class *type) {
    std::lock_guard lock(lock_);
    if (!tasks_.empty()) {
        const Ref<AssetDescriptor> &desc = tasks_.front()->assetDesc;
        if (desc->type == type && desc->fileName == fileName) return true;
    }
    for (const auto &desc : loadQueue_)
        if (desc->type == type && desc->fileName == fileName) return true;
    return isLoaded(fileName, type);
}

bool AssetManager::containsAsset(const LoadedAsset &asset) {
    std::lock_guard lock(lock_);
    if (!asset) return false;
    // Picks the one type table to search: the class of the object when there is one, else the type
    // the asset carries. getAssetFileName goes through all the tables instead.
    const Class *type = asset.object() ? Class::of(*asset.object()) : asset.type();
    auto found = assets_.find(type);
    if (found == assets_.end()) return false;
    for (const std::string &name : keysOf(*found->second))
        if (found->second->get(name)->object.sameAs(asset)) return true;
    return false;
}

std::optional<std::string> AssetManager::getAssetFileName(const LoadedAsset &asset) {
    std::lock_guard lock(lock_);
    for (const auto &[type, containers] : assets_) {
        for (const std::string &name : keysOf(*containers))
            if (containers->get(name)->object.sameAs(asset)) return name;
    }
    return std::nullopt;
}

bool AssetManager::isLoaded(const AssetDescriptor &desc) {
    // Only the name is compared; the descriptor's type plays no part.
    return isLoaded(desc.fileName);
}

bool AssetManager::isLoaded(const std::string &fileName) {
    std::lock_guard lock(lock_);
    return assetTypes_.containsKey(fileName);
}

bool AssetManager::isLoaded(const std::string &fileName, const Class *type) {
    std::lock_guard lock(lock_);
    auto found = assets_.find(type);
    return found != assets_.end() && found->second->containsKey(fileName);
}

Ref<AssetLoader> AssetManager::getLoader(const Class *type) {
    return getLoader(type, std::nullopt);
}

Ref<AssetLoader> AssetManager::getLoader(const Class *type, const std::optional<std::string> &fileName) {
    std::lock_guard lock(lock_);
    auto found = loaders_.find(type);
    if (found == loaders_.end() || found->second.empty()) return nullptr;
    Ref<AssetLoader> result;
    // Starts below zero so that the empty suffix, with length 0, can match as the fallback. With
    // "", ".txt" and ".big.txt" registered, "a.big.txt" gets the loader of ".big.txt" (8 beats 4
    // and 0), and "a.png" gets the one of "".
    int64_t length = -1;
    for (const auto &[suffix, loader] : found->second) {
        if (!fileName) {
            // Without a file name only the loader registered with no suffix qualifies; if there is
            // none, the result is null.
            if (suffix.empty()) return loader;
            continue;
        }
        if (static_cast<int64_t>(suffix.size()) > length && fileName->ends_with(suffix)) {
            result = loader;
            length = static_cast<int64_t>(suffix.size());
        }
    }
    return result;
}

bool AssetManager::isFinished() {
    std::lock_guard lock(lock_);
    return loadQueue_.empty() && tasks_.empty();
}

int32_t AssetManager::getLoadedAssets() {
    std::lock_guard lock(lock_);
    return assetTypes_.size;
}

int32_t AssetManager::getQueuedAssets() {
    std::lock_guard lock(lock_);
    // Dependencies on the task stack are counted as well as requests.
    return static_cast<int32_t>(loadQueue_.size() + tasks_.size());
}

float AssetManager::getProgress() {
    std::lock_guard lock(lock_);
    if (toLoad_ == 0) return 1;
    // The request in progress counts as a fraction: the share of its tasks already finished. With
    // toLoad_ 4, loaded_ 1, peakTasks_ 2 and one task left, the result is (1 + 1/2) / 4 = 0.375.
    // peakTasks_ grows with each task added and does not shrink when one finishes, so it is not
    // the greatest stack depth.
    float fractionalLoaded = static_cast<float>(loaded_);
    if (peakTasks_ > 0)
        fractionalLoaded +=
            static_cast<float>(peakTasks_ - static_cast<int32_t>(tasks_.size())) / static_cast<float>(peakTasks_);
    return std::min(1.0f, fractionalLoaded / static_cast<float>(toLoad_));
}

int32_t AssetManager::getReferenceCount(const std::string &fileName) {
    std::lock_guard lock(lock_);
    Ref<RefCountedContainer> container = containerOf(fileName);
    if (!container) notLoaded(fileName);
    return container->refCount;
}

std::vector<std::string> AssetManager::getAssetNames() {
    std::lock_guard lock(lock_);
    return keysOf(assetTypes_);
}

const std::vector<std::string> *AssetManager::getDependencies(const std::string &fileName) {
    std::lock_guard lock(lock_);
    // The pointer leads into the map and outlives the lock, so a later unload() or clear() can
    // make it invalid. Null means that no dependencies were recorded.
    auto found = assetDependencies_.find(fileName);
    return found == assetDependencies_.end() ? nullptr : &found->second;
}

const Class *AssetManager::getAssetType(const std::string &fileName) {
    std::lock_guard lock(lock_);
    return assetTypes_.get(fileName);
}

std::string AssetManager::getDiagnostics() {
    std::lock_guard lock(lock_);
    std::string buffer;
    buffer.reserve(256);
    const std::vector<std::string> names = keysOf(assetTypes_);
    for (size_t i = 0; i < names.size(); i++) {
        const std::string &name = names[i];
        if (i > 0) buffer += '\n';
        // One line per asset, such as "a.atlas, TextureAtlas, refs: 1, deps: [a.png,]"; the last
        // dependency is followed by a comma too.
        buffer +=
            name + ", " + assetTypes_.get(name)->getSimpleName() + ", refs: " + toText(containerOf(name)->refCount);
        auto dependencies = assetDependencies_.find(name);
        if (dependencies != assetDependencies_.end()) {
            buffer += ", deps: [";
            for (const std::string &dependency : dependencies->second)
                buffer += dependency + ",";
            buffer += "]";
        }
    }
    return buffer;
}

Ref<Logger> AssetManager::getLogger() const {
    std::lock_guard lock(lock_);
    // Returns a reference of the caller's own, so the logger stays alive if setLogger replaces it
    // meanwhile.
    return log_;
}

// Requests and loading.

void AssetManager::load(const std::string &fileName, const Class *type, Ref<AssetLoaderParameters> parameter) {
    std::lock_guard lock(lock_);
    // Checked before anything is queued, so a type without a loader fails at the call and not in a
    // later update().
    if (!getLoader(type, fileName)) throw VuzRuntimeException("No loader for type: " + type->getSimpleName());
    // The statistics count from the first request of a batch.
    if (loadQueue_.empty()) {
        loaded_ = 0;
        toLoad_ = 0;
        peakTasks_ = 0;
    }
    // assetTypes_ holds one type per name, so a request with a different type is refused wherever
    // the name turns up: in the queue, among the tasks or among the loaded assets. Repeating a
    // request with the same type is allowed; if the asset is loaded when its turn comes, it gains
    // one more reference.
    for (const auto &desc : loadQueue_)
        if (desc->fileName == fileName && desc->type != type)
            throw VuzRuntimeException(typeConflict(fileName, "in preload queue", type, desc->type));
    for (const auto &task : tasks_) {
        const Ref<AssetDescriptor> &desc = task->assetDesc;
        if (desc->fileName == fileName && desc->type != type)
            throw VuzRuntimeException(typeConflict(fileName, "in task list", type, desc->type));
    }
    if (const Class *otherType = assetTypes_.get(fileName); otherType && otherType != type)
        throw VuzRuntimeException(typeConflict(fileName, "loaded", type, otherType));
    toLoad_++;
    auto desc = make<AssetDescriptor>(fileName, type, std::move(parameter));
    loadQueue_.push_back(desc);
    log_->debug("Queued: " + desc->toString());
}

void AssetManager::load(const AssetDescriptor &desc) {
    load(desc.fileName, desc.type, desc.params);
}

bool AssetManager::update() {
    // Held for the whole step, finishedLoading callbacks included. Such a callback may call back
    // into the manager on this thread.
    std::lock_guard lock(lock_);
    try {
        if (tasks_.empty()) {
            // Requests for assets already loaded produce no task, so several can be settled here
            // before one does or the queue runs out.
            while (!loadQueue_.empty() && tasks_.empty())
                nextTask();
            if (tasks_.empty()) return true;
        }
        return updateTask() && loadQueue_.empty() && tasks_.empty();
    } catch (...) {
        // Throws again unless an error listener took the failure. If it returns, the task stack
        // has been dropped, and the queue alone decides whether work remains.
        handleTaskError(std::current_exception());
        return loadQueue_.empty();
    }
}

bool AssetManager::update(int32_t millis) {
    // The deadline is checked after a step, so at least one step runs even with 0 milliseconds,
    // and a long step can overrun the limit.
    const int64_t endTime = TimeUtils::millis() + millis;
    while (true) {
        bool done = update();
        if (done || TimeUtils::millis() > endTime) return done;
        ThreadUtils::yield();
    }
}

void AssetManager::finishLoading() {
    getLogger()->debug("Waiting for loading to complete...");
    // The lock is taken anew by each update() and is free during the yield, which gives the worker
    // its chance to inject dependencies. A failure that update() throws ends the wait.
    while (!update())
        ThreadUtils::yield();
    getLogger()->debug("Loading complete.");
}

LoadedAsset AssetManager::finishLoadingAsset(const std::string &fileName) {
    getLogger()->debug("Waiting for asset to be loaded: " + fileName);
    while (true) {
        {
            // The checks and the step share one hold of the lock, so the name cannot vanish
            // between them. It is released before the yield, because the worker may need it to get
            // this very asset further.
            std::lock_guard lock(lock_);
            if (Ref<RefCountedContainer> container = containerOf(fileName)) {
                log_->debug("Asset loaded: " + fileName);
                return container->object;
            }
            // Waiting for a name that nothing will load would never end.
            if (!isQueuedOrLoading(fileName)) notLoaded(fileName);
            // The result is ignored: this loop waits for one name, and other requests may still be
            // queued when it returns.
            update();
        }
        ThreadUtils::yield();
    }
}

LoadedAsset AssetManager::finishLoadingAsset(const AssetDescriptor &desc) {
    return finishLoadingAsset(desc.fileName);
}

void AssetManager::unload(const std::string &fileName) {
    std::lock_guard lock(lock_);
    // Three places are tried in order: the request being loaded, the queue, then the loaded
    // assets. The first match ends the search, so one call takes back one request.
    if (!tasks_.empty()) {
        const Ref<AssetLoadingTask> &current = tasks_.front();
        if (current->assetDesc->fileName == fileName) {
            log_->info("Unload (from tasks): " + fileName);
            // The cancelled task stays on the stack; updateTask removes it later without storing
            // an asset or running its callback.
            current->cancel();
            current->unload();
            return;
        }
    }
    const Class *type = assetTypes_.get(fileName);
    for (auto queued = loadQueue_.begin(); queued != loadQueue_.end(); ++queued) {
        if ((*queued)->fileName != fileName) continue;
        toLoad_--;
        // The descriptor is kept alive past the erase, which destroys the queue's own reference
        // and invalidates the iterator.
        Ref<AssetDescriptor> desc = *queued;
        loadQueue_.erase(queued);
        log_->info("Unload (from queue): " + fileName);
        // The asset is already loaded under this name, so the withdrawn request still gets its
        // callback.
        if (type) callBack(*this, *desc);
        return;
    }
    if (!type) notLoaded(fileName);
    Ref<RefCountedContainer> container = assets_.at(type)->get(fileName);
    container->refCount--;
    if (container->refCount <= 0) {
        log_->info("Unload (dispose): " + fileName);
        // An asset with nothing to dispose gives null here. The local container reference keeps
        // refCount readable below, after the tables have let go of it.
        if (Disposable *disposable = container->object.disposable()) disposable->dispose();
        assetTypes_.remove(fileName);
        assets_.at(type)->remove(fileName);
    } else {
        log_->info("Unload (decrement): " + fileName);
    }
    auto dependencies = assetDependencies_.find(fileName);
    if (dependencies != assetDependencies_.end()) {
        // Copied because the recursive unload can change assetDependencies_. Dependencies lose a
        // reference on every unload, not only the last, to match incrementRefCountedDependencies:
        // with an atlas and its texture at 2 each, one unload leaves both at 1.
        const std::vector<std::string> names = dependencies->second;
        // An unknown name would make unload throw, so dependencies already gone are skipped.
        for (const std::string &dependency : names)
            if (isLoaded(dependency)) unload(dependency);
    }
    // While references remain, the list is kept for the unloads still to come.
    if (container->refCount <= 0) assetDependencies_.erase(fileName);
}

void AssetManager::clear() {
    {
        std::lock_guard lock(lock_);
        // Emptied first, so that finishLoading only has to complete the tasks already begun. The
        // lock is let go before that wait because the worker may need it.
        loadQueue_.clear();
    }
    finishLoading();
    std::lock_guard lock(lock_);
    ObjectIntMap<std::string> dependencyCount;
    while (assetTypes_.size > 0) {
        // Each pass unloads the roots once: assets no loaded asset depends on.
        dependencyCount.clear(51);
        // A snapshot, since unload removes names from assetTypes_ during the loop below.
        const std::vector<std::string> names = keysOf(assetTypes_);
        for (const std::string &name : names) {
            auto dependencies = assetDependencies_.find(name);
            if (dependencies == assetDependencies_.end()) continue;
            // Counts how many loaded assets list each name. If an atlas lists one page, the page
            // has count 1 and the atlas 0, so only the atlas is unloaded directly and the page
            // loses its reference through it.
            for (const std::string &dependency : dependencies->second)
                dependencyCount.getAndIncrement(dependency, 0, 1);
        }
        bool unloaded = false;
        for (const std::string &name : names)
            if (dependencyCount.get(name, 0) == 0) {
                // Takes back one reference, so a root with three references needs three passes. A
                // root is on no loaded asset's list, hence unloading another root cannot remove it
                // before its turn.
                unload(name);
                unloaded = true;
            }
        // Assets that depend on each other have no root; they are dropped below rather than looped over.
        if (!unloaded) break;
    }
    assets_.clear();
    assetTypes_.clear(51);
    assetDependencies_.clear();
    loaded_ = 0;
    toLoad_ = 0;
    peakTasks_ = 0;
    loadQueue_.clear();
    tasks_.clear();
}

void AssetManager::dispose() {
    if (disposed_) return;
    getLogger()->debug("Disposing.");
    // Comes before the executor is stopped, because clear() first finishes the running tasks and
    // they may still need the worker.
    clear();
    executor_->dispose();
    disposed_ = true;
}

// Changes.

void AssetManager::setLoader(const Class *type, const Ref<AssetLoader> &loader) {
    setLoader(type, std::nullopt, loader);
}

void AssetManager::setLoader(const Class *type, const std::optional<std::string> &suffix,
                             const Ref<AssetLoader> &loader) {
    std::lock_guard lock(lock_);
    if (!type) throw ArgumentException("type cannot be null.");
    if (!loader) throw ArgumentException("loader cannot be null.");
    log_->debug("Loader set: " + type->getSimpleName() + " -> " + Class::of(*loader)->getSimpleName());
    // No suffix and an empty suffix are the same key, the fallback that getLoader uses. Setting a
    // loader for an existing key replaces it for later tasks; a task already created keeps the
    // loader it was given.
    const std::string key = suffix.value_or("");
    auto &entries = loaders_[type];
    for (auto &entry : entries)
        if (entry.first == key) {
            entry.second = loader;
            return;
        }
    entries.emplace_back(key, loader);
}

void AssetManager::setErrorListener(std::shared_ptr<AssetErrorListener> listener) {
    std::lock_guard lock(lock_);
    listener_ = std::move(listener);
}

void AssetManager::setLogger(Ref<Logger> logger) {
    std::lock_guard lock(lock_);
    // The logger is used without a null check throughout, so it must not be null; Logger::NONE is
    // the level that the constructor starts with.
    log_ = std::move(logger);
}

void AssetManager::setReferenceCount(const std::string &fileName, int32_t count) {
    std::lock_guard lock(lock_);
    Ref<RefCountedContainer> container = containerOf(fileName);
    if (!container) notLoaded(fileName);
    // Changes the number alone: nothing is disposed, even at 0, and dependencies keep their
    // counts. After setting 1, the next unload of the loaded asset disposes it.
    container->refCount = count;
}

// Used by the loading tasks.

void AssetManager::injectDependencies(const std::string &parentAssetFilename,
                                      const AssetDescriptors &dependendAssetDescs) {
    // Reached from the worker for asynchronous loaders and from the driving thread for synchronous
    // ones.
    std::lock_guard lock(lock_);
    for (const auto &desc : dependendAssetDescs) {
        // A parent gets each name once per call, whatever its type; the first descriptor wins.
        // Since tasks are pushed in list order and the back one runs first, unloaded dependencies
        // [a, b] are worked on as b, then a.
        if (injected_.contains(desc->fileName)) continue;
        injected_.add(desc->fileName);
        injectDependency(parentAssetFilename, desc);
    }
    injected_.clear(32);
}

void AssetManager::addAsset(const std::string &fileName, const Class *type, const LoadedAsset &asset) {
    std::lock_guard lock(lock_);
    // assetTypes_ and assets_ change together under the lock, because containerOf follows the type
    // from one into the other. The asset gets a new container, so an earlier container of the same
    // name and type is replaced.
    assetTypes_.put(fileName, type);
    Ref<Containers> &containers = assets_[type];
    if (!containers) containers = make<Containers>();
    containers->put(fileName, make<RefCountedContainer>(asset));
}

void AssetManager::taskFailed(const Ref<AssetDescriptor> &, std::exception_ptr ex) {
    // Lets the failure leave updateTask and reach the catch in update(), which passes it to
    // handleTaskError.
    std::rethrow_exception(ex);
}

// Private steps, run under the caller's lock.

void AssetManager::nextTask() {
    Ref<AssetDescriptor> desc = loadQueue_.front();
    // The request leaves the queue before it is handled, so one that fails is not tried again. The
    // queue must not be empty on entry.
    loadQueue_.erase(loadQueue_.begin());
    if (isLoaded(desc->fileName)) {
        log_->debug("Already loaded: " + desc->toString());
        // A repeated request loads nothing: it adds a reference to the asset and to what it
        // depends on, runs the callback and counts as loaded at once.
        containerOf(desc->fileName)->refCount++;
        incrementRefCountedDependencies(desc->fileName);
        callBack(*this, *desc);
        loaded_++;
    } else {
        log_->info("Loading: " + desc->toString());
        addTask(desc);
    }
}

void AssetManager::addTask(const Ref<AssetDescriptor> &desc) {
    // Looked up here as well as in load(), because dependencies arrive without passing that check.
    Ref<AssetLoader> loader = getLoader(desc->type, desc->fileName);
    if (!loader) throw VuzRuntimeException("No loader for type: " + desc->type->getSimpleName());
    tasks_.push_back(make<AssetLoadingTask>(*this, desc, loader, executor_));
    peakTasks_++;
}

bool AssetManager::updateTask() {
    // A reference of its own keeps the task alive after pop_back.
    Ref<AssetLoadingTask> task = tasks_.back();
    bool complete = true;
    try {
        complete = task->isCancelled() || task->update();
    } catch (...) {
        task->cancel();
        taskFailed(task->assetDesc, std::current_exception());
    }
    if (!complete) return false;
    // The last task on the stack is the requested asset itself, so loaded_ grows once per request
    // and not once per dependency.
    if (tasks_.size() == 1) {
        loaded_++;
        peakTasks_ = 0;
    }
    tasks_.pop_back();
    if (task->isCancelled()) return true;
    const Ref<AssetDescriptor> &desc = task->assetDesc;
    // The task is off the stack and the asset stored before the callback runs, so the callback can
    // already fetch it with get().
    addAsset(desc->fileName, desc->type, task->getAsset());
    callBack(*this, *desc);
    if (log_->getLevel() >= Logger::DEBUG) {
        // Nanoseconds to milliseconds: 2500000 becomes 2.5.
        float elapsed = static_cast<float>(TimeUtils::nanoTime() - task->startTime) / 1000000.0f;
        log_->debug("Loaded: " + toText(elapsed) + "ms " + desc->toString());
    }
    return true;
}

void AssetManager::injectDependency(const std::string &parentAssetFilename,
                                    const Ref<AssetDescriptor> &dependendAssetDesc) {
    // Recorded whether or not the dependency is loaded yet, since unload(parent) relies on this
    // list to give the references back.
    assetDependencies_[parentAssetFilename].push_back(dependendAssetDesc->fileName);
    if (isLoaded(dependendAssetDesc->fileName)) {
        log_->debug("Dependency already loaded: " + dependendAssetDesc->toString());
        // An asset already present gains a reference, and so does what it depends on, but its
        // finishedLoading callback is not run here.
        containerOf(dependendAssetDesc->fileName)->refCount++;
        incrementRefCountedDependencies(dependendAssetDesc->fileName);
    } else {
        log_->info("Loading dependency: " + dependendAssetDesc->toString());
        addTask(dependendAssetDesc);
    }
}

void AssetManager::incrementRefCountedDependencies(const std::string &parent) {
    auto dependencies = assetDependencies_.find(parent);
    if (dependencies == assetDependencies_.end()) return;
    const std::vector<std::string> names = dependencies->second;
    for (const std::string &dependency : names) {
        // A dependency gains one reference for each path that leads to it. If A needs B and C, and
        // B needs C, one more reference to A adds 1 to B and 2 to C; the recursion in unload takes
        // back the same amounts.
        if (Ref<RefCountedContainer> container = containerOf(dependency)) container->refCount++;
        incrementRefCountedDependencies(dependency);
    }
}

void AssetManager::handleTaskError(std::exception_ptr failure) {
    log_->error("Error loading asset.", failure);
    // With no task left there is no descriptor to name to the listener, so the failure is thrown
    // even when a listener is set.
    if (tasks_.empty()) throw VuzRuntimeException(failure);
    Ref<AssetLoadingTask> task = tasks_.back();
    tasks_.pop_back();
    std::optional<AssetDescriptors> dependencies = task->getDependencies();
    // Gives back the references taken for this asset's dependencies. Those that never finished
    // loading are skipped, because unload throws for a name it does not know.
    if (task->isDependenciesLoaded() && dependencies)
        for (const auto &desc : *dependencies)
            if (isLoaded(desc->fileName)) unload(desc->fileName);
    // The tasks below were waiting for the one that failed, so the whole stack goes. loadQueue_ is
    // kept, and later updates carry on with it.
    tasks_.clear();
    if (listener_)
        listener_->error(task->assetDesc, failure);
    else
        throw VuzRuntimeException(failure);
}

Ref<AssetManager::RefCountedContainer> AssetManager::containerOf(const std::string &fileName) {
    // Goes from name to type to container, and gives null when the name is not loaded.
    const Class *type = assetTypes_.get(fileName);
    if (!type) return nullptr;
    auto found = assets_.find(type);
    return found == assets_.end() ? nullptr : found->second->get(fileName);
}

bool AssetManager::isQueuedOrLoading(const std::string &fileName) {
    for (const auto &desc : loadQueue_)
        if (desc->fileName == fileName) return true;
    // Looks through the whole stack, so that finishLoadingAsset can also wait for a dependency.
    for (const auto &task : tasks_)
        if (task->assetDesc->fileName == fileName) return true;
    return false;
}

void AssetManager::callBack(AssetManager &manager, const AssetDescriptor &desc) {
    // Both the parameters and the callback are optional. An exception thrown by the callback
    // travels on to the caller.
    if (desc.params && desc.params->loadedCallback)
        desc.params->loadedCallback->finishedLoading(manager, desc.fileName, desc.type);
}

void AssetManager::notLoaded(const std::string &fileName) {
    // Never returns, which is why callers may use a container right after testing it and calling
    // this.
    throw VuzRuntimeException("Asset not loaded: " + fileName);
}

} // namespace vuz
