#pragma once
// Loaders over real text files for the asset manager's tests. A file's lines say what its asset needs:
// "dep NAME" declares a dependency of the same kind, "deps" declares a (possibly empty) list, "fail" makes the
// load fail. Every loader call is written to a journal with the calling thread's name, and the asynchronous
// loader can be held at a gate so a test steps the real worker thread.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/AsynchronousAssetLoader.h"
#include "vuz/assets/loaders/SynchronousAssetLoader.h"
#include "vuz/utils/Disposable.h"

namespace vuz::test {

// The asset: the file's text; counts its disposals.
class FakeAsset : public Object, public Disposable {
public:
    FakeAsset(std::string name, std::string text) : name(std::move(name)), text(std::move(text)) {}
    void dispose() override { disposed++; }
    const std::string name;
    const std::string text;
    int disposed = 0;
};

// A second asset kind, for type conflicts.
class OtherAsset : public FakeAsset {
public:
    using FakeAsset::FakeAsset;
};

// Records loader calls in order, from any thread.
class Journal : public Object {
public:
    void add(const std::string &event);
    std::vector<std::string> events();
    bool contains(const std::string &event);

private:
    std::mutex lock_;
    std::vector<std::string> events_;
};

// Holds threads until opened; every wait is bounded so a broken test fails instead of hanging.
class Gate : public Object {
public:
    static constexpr std::chrono::seconds LIMIT{10};
    void open();
    // Counts the arrival, then waits for the gate; false when the limit passed.
    bool pass();
    // Waits until count threads have arrived; false when the limit passed.
    bool waitArrivals(int count);

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = false;
    int arrivals_ = 0;
};

// Polls the condition until it holds or the limit passes.
template <class F> bool eventually(F &&condition) {
    auto end = std::chrono::steady_clock::now() + Gate::LIMIT;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

// The dependencies a file declares, as requests of the given type (none without "dep"/"deps" lines).
std::optional<AssetDescriptors> declaredDependencies(const Ref<FileHandle> &file, const Class *type);
// The asset of a file; VuzRuntimeException "Bad asset: " + name for a file with a "fail" line.
Ref<FakeAsset> readFakeAsset(const std::string &fileName, const Ref<FileHandle> &file);

template <class T> class SyncFakeLoader : public SynchronousAssetLoader<T, AssetLoaderParameters> {
public:
    SyncFakeLoader(Ref<FileHandleResolver> resolver, Ref<Journal> journal)
        : SynchronousAssetLoader<T, AssetLoaderParameters>(std::move(resolver)), journal(std::move(journal)) {}
    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &) override {
        journal->add("deps " + fileName);
        return declaredDependencies(file, Class::of<T>());
    }
    Ref<T> load(AssetManager &, const std::string &fileName, const Ref<FileHandle> &file,
                const Ref<AssetLoaderParameters> &) override {
        journal->add("load " + fileName);
        Ref<FakeAsset> read = readFakeAsset(fileName, file);
        return make<T>(read->name, read->text);
    }
    const Ref<Journal> journal;
};

// The worker half reads the file (after the gate, when one is set); the driving half hands it over.
class AsyncFakeLoader : public AsynchronousAssetLoader<FakeAsset, AssetLoaderParameters> {
public:
    AsyncFakeLoader(Ref<FileHandleResolver> resolver, Ref<Journal> journal, Ref<Gate> gate = nullptr);
    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &) override;
    void loadAsync(AssetManager &, const std::string &fileName, const Ref<FileHandle> &file,
                   const Ref<AssetLoaderParameters> &) override;
    void unloadAsync(AssetManager &, const std::string &fileName, const Ref<FileHandle> &,
                     const Ref<AssetLoaderParameters> &) override;
    Ref<FakeAsset> loadSync(AssetManager &, const std::string &fileName, const Ref<FileHandle> &,
                            const Ref<AssetLoaderParameters> &) override;
    const Ref<Journal> journal;
    // Held before the dependency query when set (the query is a worker run of its own).
    Ref<Gate> dependencyGate;

private:
    Ref<Gate> gate_;
    std::mutex lock_;
    Ref<FakeAsset> pending_;
};

} // namespace vuz::test
