/*
 * Turns small text files into fake assets and lets a test hold and observe the threads that load
 * them. In the asynchronous loader getDependencies parses the dep lines, loadAsync reads the file
 * and parks the asset in pending_, and loadSync hands it over, so loadAsync has to finish before
 * loadSync. Each step adds a journal entry that ends in the thread's name, and a Gate can hold the
 * first two.
 */
#include "support/assets/FakeAssets.h"

#include <sstream>

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz/utils/async/ThreadUtils.h"

namespace vuz::test {

namespace {
std::vector<std::string> linesOf(const Ref<FileHandle> &file) {
    std::istringstream in(file->readString());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
// "sync a" on a thread named "main" becomes "sync a @main"; Journal::contains compares whole
// entries, so a test must give the suffix too.
std::string onThread(const std::string &event) {
    return event + " @" + ThreadUtils::getCurrentThreadName();
}
} // namespace

void Journal::add(const std::string &event) {
    std::lock_guard lock(lock_);
    events_.push_back(event);
}

std::vector<std::string> Journal::events() {
    std::lock_guard lock(lock_);
    return events_;
}

bool Journal::contains(const std::string &event) {
    std::lock_guard lock(lock_);
    return std::find(events_.begin(), events_.end(), event) != events_.end();
}

void Gate::open() {
    {
        std::lock_guard lock(lock_);
        open_ = true;
    }
    changed_.notify_all();
}

bool Gate::pass() {
    std::unique_lock lock(lock_);
    arrivals_++;
    // Wakes waitArrivals, which shares this condition variable with the threads held here;
    // notify_one could wake one of those instead.
    changed_.notify_all();
    return changed_.wait_for(lock, LIMIT, [&] { return open_; });
}

bool Gate::waitArrivals(int count) {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, LIMIT, [&] { return arrivals_ >= count; });
}

// No dep or deps line gives nullopt, while "deps" alone gives an empty list. emplace() on a filled
// optional would discard its list, hence the tests before it: "dep a", "deps", "dep b" gives a and
// b.
std::optional<AssetDescriptors> declaredDependencies(const Ref<FileHandle> &file, const Class *type) {
    std::optional<AssetDescriptors> found;
    for (const std::string &line : linesOf(file)) {
        if (line == "deps" && !found) found.emplace();
        if (line.starts_with("dep ")) {
            if (!found) found.emplace();
            found->push_back(make<AssetDescriptor>(line.substr(4), type));
        }
    }
    return found;
}

Ref<FakeAsset> readFakeAsset(const std::string &fileName, const Ref<FileHandle> &file) {
    std::string text = file->readString();
    for (const std::string &line : linesOf(file))
        if (line == "fail") throw VuzRuntimeException("Bad asset: " + fileName);
    return make<FakeAsset>(fileName, text);
}

AsyncFakeLoader::AsyncFakeLoader(Ref<FileHandleResolver> resolver, Ref<Journal> journal, Ref<Gate> gate)
    : AsynchronousAssetLoader(std::move(resolver)), journal(std::move(journal)), gate_(std::move(gate)) {}

std::optional<AssetDescriptors> AsyncFakeLoader::getDependencies(const std::string &fileName,
                                                                 const Ref<FileHandle> &file,
                                                                 const Ref<AssetLoaderParameters> &) {
    if (dependencyGate) dependencyGate->pass();
    journal->add(onThread("deps " + fileName));
    return declaredDependencies(file, Class::of<FakeAsset>());
}

void AsyncFakeLoader::loadAsync(AssetManager &, const std::string &fileName, const Ref<FileHandle> &file,
                                const Ref<AssetLoaderParameters> &) {
    journal->add(onThread("async " + fileName));
    // The journal entry comes before the wait, so a test can see the load begin while it is held.
    // A wait that times out is ignored and the load goes on.
    if (gate_) gate_->pass();
    // Read outside the lock: a "fail" file throws here and leaves pending_ as it was.
    Ref<FakeAsset> read = readFakeAsset(fileName, file);
    std::lock_guard lock(lock_);
    pending_ = std::move(read);
}

void AsyncFakeLoader::unloadAsync(AssetManager &, const std::string &fileName, const Ref<FileHandle> &,
                                  const Ref<AssetLoaderParameters> &) {
    journal->add(onThread("unloadAsync " + fileName));
}

Ref<FakeAsset> AsyncFakeLoader::loadSync(AssetManager &, const std::string &fileName, const Ref<FileHandle> &,
                                         const Ref<AssetLoaderParameters> &) {
    journal->add(onThread("sync " + fileName));
    std::lock_guard lock(lock_);
    // Empties the slot, so the loader keeps no reference and a second call returns null.
    return std::exchange(pending_, nullptr);
}

} // namespace vuz::test
