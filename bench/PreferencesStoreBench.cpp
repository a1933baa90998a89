// Flushing and reading a preference store of 1 000 to 1 000 000 keys, one integer a key as the game's stores
// hold them, beside the plist library writing and reading the XML of the same keys and values and a std::map of
// the same keys being built. Time per key (items/s) should stay flat as the store grows.
// Run: build/release/bench/PreferencesStoreBench (configured with -DCMAKE_BUILD_TYPE=Release -DZEREL_BENCH=ON).

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "main/BenchFolder.h"
#include "platform/Foundation/NSMutableDictionary.h"

namespace {

namespace fs = std::filesystem;
using platform::NSMutableDictionary;
using platform::NSNumber;

const fs::path &folder() {
    return bench::runFolder("preferences-store-bench");
}

std::string keyOf(int64_t i) {
    return "ACH_PROGRESS_" + std::to_string(i);
}

NSMutableDictionary storeOf(int64_t keys) {
    NSMutableDictionary store;
    for (int64_t i = 0; i < keys; i++)
        store.setObject(keyOf(i), NSNumber::numberWithInt(static_cast<int32_t>(i)));
    return store;
}

// The store's file of that many keys, written once per count.
std::string storeFile(int64_t keys) {
    const fs::path path = folder() / ("read-" + std::to_string(keys) + ".plist");
    if (!fs::exists(path)) storeOf(keys).writeToFile(path.string());
    return path.string();
}

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};

void perKey(benchmark::State &state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StoreFlush(benchmark::State &state) {
    const NSMutableDictionary store = storeOf(state.range(0));
    const std::string path = (folder() / "flush.plist").string();
    for (auto _ : state)
        if (!store.writeToFile(path)) state.SkipWithError("the store was not written");
    perKey(state);
}

void BM_StoreRead(benchmark::State &state) {
    const std::string path = storeFile(state.range(0));
    for (auto _ : state) {
        auto store = NSMutableDictionary::dictionaryWithContentsOfFile(path);
        if (!store || store->entries().size() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("the store did not read whole");
        benchmark::DoNotOptimize(store);
    }
    perKey(state);
}

// The plist library's own XML of the same keys and values, as the items of an array: its dictionaries search
// their entries on every insertion, so none of that size can be built in step with it.
std::unique_ptr<void, PlistFree> libraryArrayOf(int64_t keys) {
    std::unique_ptr<void, PlistFree> root(plist_new_array());
    for (int64_t i = 0; i < keys; i++) {
        plist_array_append_item(root.get(), plist_new_string(keyOf(i).c_str()));
        plist_array_append_item(root.get(), plist_new_uint(static_cast<uint64_t>(i)));
    }
    return root;
}

void BM_LibraryArrayToXml(benchmark::State &state) {
    const auto root = libraryArrayOf(state.range(0));
    for (auto _ : state) {
        char *xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(root.get(), &xml, &length);
        benchmark::DoNotOptimize(xml);
        plist_to_xml_free(xml);
    }
    perKey(state);
}

void BM_LibraryArrayFromXml(benchmark::State &state) {
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(libraryArrayOf(state.range(0)).get(), &xml, &length);
    for (auto _ : state) {
        plist_t parsed = nullptr;
        plist_from_xml(xml, length, &parsed);
        if (parsed == nullptr) state.SkipWithError("the array did not read");
        plist_free(parsed);
    }
    plist_to_xml_free(xml);
    perKey(state);
}

void BM_MapBuild(benchmark::State &state) {
    for (auto _ : state) {
        std::map<std::string, int64_t> map;
        for (int64_t i = 0; i < state.range(0); i++)
            map.emplace(keyOf(i), i);
        benchmark::DoNotOptimize(map);
    }
    perKey(state);
}

} // namespace

// The test build runs each once to catch a crash; under the address sanitizer the plist library's text buffer is
// copied on every growth, which makes its million-key peers take minutes there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t MOST_KEYS = 100000;
#else
constexpr int64_t MOST_KEYS = 1000000;
#endif

BENCHMARK(BM_StoreFlush)->RangeMultiplier(10)->Range(1000, MOST_KEYS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreRead)->RangeMultiplier(10)->Range(1000, MOST_KEYS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryArrayToXml)->RangeMultiplier(10)->Range(1000, MOST_KEYS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryArrayFromXml)->RangeMultiplier(10)->Range(1000, MOST_KEYS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapBuild)->RangeMultiplier(10)->Range(1000, MOST_KEYS)->Unit(benchmark::kMillisecond);
