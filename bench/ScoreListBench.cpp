// Reading the descent's score list from a long score file (30 000 and 300 000 entries of the game's own
// format, about 140 bytes each), beside parsing the same file with the engine's JSON reader alone. The list
// keeps only the ten best records, so the reader's time is the bound it should reach.
// Run: build/bench/bench/ScoreListBench (configured with -DCMAKE_BUILD_TYPE=Release -DZEREL_BENCH=ON).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/mode/ScoreList.h"
#include "main/BenchFolder.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/JsonValue.h"

namespace {

// A score file of that many entries as the game writes them, in a folder of its own; made once per count.
std::string scoreFile(int64_t entries) {
    const std::filesystem::path path =
        bench::runFolder("score-list-bench") / ("fleece-scores-" + std::to_string(entries) + ".json");
    if (std::filesystem::exists(path)) return path.string();
    std::ofstream out(path, std::ios::binary);
    out << '[';
    for (int64_t i = 0; i < entries; i++) {
        if (i > 0) out << ',';
        out << "{\"versionCode\":31,\"cause\":\"Slain by a footman\",\"time\":" << 1700000000000 + i
            << ",\"total\":" << (i * 7919) % 5000 << ",\"turns\":" << 100 + i % 900 << ",\"depth\":" << 1 + i % 30
            << ",\"altars\":" << i % 15 << ",\"portals\":0,\"victory\":" << (i % 7 == 0 ? "true" : "false") << '}';
    }
    out << ']';
    return path.string();
}

void BM_ScoreListLoad(benchmark::State &state) {
    const std::string path = scoreFile(state.range(0));
    zerel::ScoreList list(vuz::make<vuz::FileHandle>(path));
    for (auto _ : state) {
        auto scores = list.load();
        if (scores.size() != 10) state.SkipWithError("the list did not keep ten records");
        benchmark::DoNotOptimize(scores);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_JsonReaderParseFile(benchmark::State &state) {
    const std::string path = scoreFile(state.range(0));
    vuz::FileHandle file(path);
    for (auto _ : state) {
        vuz::JsonReader reader;
        auto root = reader.parse(file);
        if (!root || root->size() != state.range(0)) state.SkipWithError("the file did not parse whole");
        benchmark::DoNotOptimize(root);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}

} // namespace

BENCHMARK(BM_ScoreListLoad)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonReaderParseFile)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);
