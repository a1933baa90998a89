// The JSON reader and the tree's pretty printer against RapidJSON's DOM parser and pretty writer, on generated
// documents of nested objects, arrays of numbers and strings with escapes, of about 10 KB, 100 KB, 1 MB and
// 10 MB. Parsing the same text from a file (the reader's own file entry point) is timed beside parsing it from
// memory. The cost per byte (the bytes rate) should stay flat across the sizes. The first parse of each in the
// process is reported on its own ("First", 10 MB), the steady state after warm-up and repetitions.
// Run: build/release/bench/JsonBench (configured with -DCMAKE_BUILD_TYPE=Release -DZEREL_BENCH=ON).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "main/BenchFolder.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/JsonValue.h"

using namespace vuz;

namespace {

constexpr size_t LARGEST = 10 * 1000 * 1000;

// A document of at least that many bytes, made once per size.
const std::string &document(size_t size = LARGEST) {
    static std::map<size_t, std::string> made;
    std::string &out = made[size];
    if (!out.empty()) return out;
    std::mt19937 random(42);
    std::uniform_real_distribution<double> real(-1000.0, 1000.0);
    std::uniform_int_distribution<int> integer(-100000, 100000);
    out = "{\"version\":3,\"entities\":[";
    for (int i = 0; out.size() < size; i++) {
        if (i > 0) out += ',';
        out += "{\"id\":" + std::to_string(i) + ",\"name\":\"entity \\\"" + std::to_string(i) +
               "\\\"\\tof\\\\the\\nworld\",\"tile\":{\"x\":" + std::to_string(integer(random)) +
               ",\"y\":" + std::to_string(integer(random)) + ",\"lava\":" + (i % 3 ? "false" : "true") +
               ",\"owner\":null},\"stats\":[";
        for (int k = 0; k < 12; k++) {
            if (k > 0) out += ',';
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.6g", real(random));
            out += buffer;
        }
        out += "],\"counts\":[";
        for (int k = 0; k < 8; k++) {
            if (k > 0) out += ',';
            out += std::to_string(integer(random));
        }
        out += "],\"tags\":[\"walker\",\"demon\\u00e9\",\"fire/ice\"]}";
    }
    out += "]}";
    return out;
}

const std::filesystem::path &folder() {
    return bench::runFolder("json-bench");
}

// The document of that size in a file, written once.
std::string documentFile(size_t size) {
    const std::filesystem::path path = folder() / ("document-" + std::to_string(size) + ".json");
    if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << document(size);
    return path.string();
}

// Heap bytes in use (small blocks and mapped ones), for the memory a tree holds beside its text.
size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The memory a parsed tree holds, as a multiple of its text's size ("memory/text").
template <class Parse> double memoryRatio(const std::string &text, Parse parse) {
    size_t before = heapInUse();
    size_t held = 0;
    parse([&] { held = heapInUse() - before; });
    return static_cast<double>(held) / static_cast<double>(text.size());
}

// The first parse in the process, on cold caches and a fresh allocator, timed once and reported by the cold
// benchmarks (registered first, so nothing has parsed before them) however often they are run.
template <class Parse> double timeOnce(Parse parse) {
    auto start = std::chrono::steady_clock::now();
    parse();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void VuzParseFirst(benchmark::State &state) {
    const std::string &text = document();
    static const double seconds = timeOnce([&] { benchmark::DoNotOptimize(JsonReader().parse(text).get()); });
    for (auto _ : state)
        state.SetIterationTime(seconds);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void RapidJsonParseFirst(benchmark::State &state) {
    const std::string &text = document();
    static const double seconds = timeOnce([&] {
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    });
    for (auto _ : state)
        state.SetIterationTime(seconds);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void VuzParse(benchmark::State &state) {
    const std::string &text = document(static_cast<size_t>(state.range(0)));
    JsonReader reader;
    for (auto _ : state) {
        Ref<JsonValue> root = reader.parse(text);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // Storage kept from the parses above would be reused unseen.
    JsonReader::releaseKeptMemory();
    state.counters["memory/text"] = memoryRatio(text, [&](auto measure) {
        Ref<JsonValue> root = reader.parse(text);
        measure();
    });
}

// The same text through the reader's file entry point: reading and checking the file's bytes on top of the
// parse above.
void VuzParseFile(benchmark::State &state) {
    const std::string &text = document(static_cast<size_t>(state.range(0)));
    FileHandle file(documentFile(static_cast<size_t>(state.range(0))));
    JsonReader reader;
    for (auto _ : state) {
        Ref<JsonValue> root = reader.parse(file);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void RapidJsonParse(benchmark::State &state) {
    const std::string &text = document(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["memory/text"] = memoryRatio(text, [&](auto measure) {
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        measure();
    });
}

void VuzPrettyPrint(benchmark::State &state) {
    Ref<JsonValue> root = JsonReader().parse(document());
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = root->prettyPrint(JsonWriter::OutputType::json, 0);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void RapidJsonPrettyPrint(benchmark::State &state) {
    rapidjson::Document doc;
    doc.Parse(document().c_str(), document().size());
    size_t bytes = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent('\t', 1);
        doc.Accept(writer);
        bytes = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

} // namespace

BENCHMARK(VuzParseFirst)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidJsonParseFirst)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
// Sizes one after the other, each Vuz beside RapidJSON.
void sizes(benchmark::internal::Benchmark *benchmark) {
    for (int64_t size : {10 * 1000, 100 * 1000, 1000 * 1000, 10 * 1000 * 1000})
        benchmark->Arg(size);
}
BENCHMARK(VuzParse)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(VuzParseFile)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(RapidJsonParse)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(VuzPrettyPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidJsonPrettyPrint)->Unit(benchmark::kMillisecond);
