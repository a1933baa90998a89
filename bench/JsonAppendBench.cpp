// Building a document by hand one child at a time, as a save, an export or an editor does: addChild onto an
// array and named addChild onto an object, against RapidJSON's PushBack and AddMember, at 1,000, 10,000 and
// 100,000 children. Each child is made and appended inside the timing, in both; the cost per child (the items
// rate) should stay flat across the three counts. Beside them, edits of a parsed document (every child of one
// array moved to the end of another, one addChild each, at 5,000 and 40,000), appends round many long lists of
// one parsed document (4,000 appends, each to the next list in turn, a fresh value or one moved from a spare
// parsed array; one list beside 16 and 64 lists, of 20,000 and 64,000 children) and appends to a list that a
// node once linked by hand went through: their cost per child should stay flat too, and round many lists
// within a few times that into one.
// Run: build/release/bench/JsonAppendBench (configured with -DCMAKE_BUILD_TYPE=Release -DZEREL_BENCH=ON).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "vuz/utils/JsonReader.h"
#include "vuz/utils/JsonValue.h"

using namespace vuz;

namespace {

using Type = JsonValue::ValueType;

const std::vector<std::string> &names(size_t n) {
    static std::vector<std::string> made;
    while (made.size() < n)
        made.push_back("member" + std::to_string(made.size()));
    return made;
}

// Times building one container of state.range(0) children per run; what build returns is released outside the
// timing, as both trees free their nodes at once.
template <class Build> void timeBuilding(benchmark::State &state, Build build) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        auto built = build(n);
        state.PauseTiming();
        built.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_JsonValueAddChildToArray(benchmark::State &state) {
    timeBuilding(state, [](int64_t n) {
        Ref<JsonValue> root = make<JsonValue>(Type::array);
        for (int64_t i = 0; i < n; i++)
            root->addChild(make<JsonValue>(i));
        benchmark::DoNotOptimize(root->size());
        return root;
    });
}

void BM_RapidJsonPushBack(benchmark::State &state) {
    timeBuilding(state, [](int64_t n) {
        auto document = std::make_unique<rapidjson::Document>();
        document->SetArray();
        rapidjson::Document::AllocatorType &allocator = document->GetAllocator();
        for (int64_t i = 0; i < n; i++)
            document->PushBack(rapidjson::Value(i), allocator);
        benchmark::DoNotOptimize(document->Size());
        return document;
    });
}

void BM_JsonValueAddChildToObject(benchmark::State &state) {
    const std::vector<std::string> &keys = names(static_cast<size_t>(state.range(0)));
    timeBuilding(state, [&keys](int64_t n) {
        Ref<JsonValue> root = make<JsonValue>(Type::object);
        for (int64_t i = 0; i < n; i++)
            root->addChild(keys[static_cast<size_t>(i)], make<JsonValue>(i));
        benchmark::DoNotOptimize(root->size());
        return root;
    });
}

void BM_RapidJsonAddMember(benchmark::State &state) {
    const std::vector<std::string> &keys = names(static_cast<size_t>(state.range(0)));
    timeBuilding(state, [&keys](int64_t n) {
        auto document = std::make_unique<rapidjson::Document>();
        document->SetObject();
        rapidjson::Document::AllocatorType &allocator = document->GetAllocator();
        for (int64_t i = 0; i < n; i++) {
            const std::string &key = keys[static_cast<size_t>(i)];
            // The name is copied, as addChild copies it.
            document->AddMember(rapidjson::Value(key.data(), static_cast<rapidjson::SizeType>(key.size()), allocator),
                                rapidjson::Value(i), allocator);
        }
        benchmark::DoNotOptimize(document->MemberCount());
        return document;
    });
}

// The children of one array of a parsed document moved one at a time to the end of another; the document is
// parsed outside the timing.
void BM_JsonValueMoveInsideAParsedDocument(benchmark::State &state) {
    const int64_t n = state.range(0);
    std::string text = "{\"from\":[";
    for (int64_t i = 0; i < n; i++)
        text += (i ? "," : "") + std::to_string(i);
    text += "],\"to\":[]}";
    JsonReader reader;
    for (auto _ : state) {
        state.PauseTiming();
        Ref<JsonValue> root = reader.parse(text);
        Ref<JsonValue> from = root->get("from"), to = root->get("to");
        state.ResumeTiming();
        while (Ref<JsonValue> first = from->child())
            to->addChild(first);
        benchmark::DoNotOptimize(to->size());
        state.PauseTiming();
        if (to->size() != n) state.SkipWithError("not every child moved");
        root.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// 4,000 appends round state.range(0) arrays of state.range(1) numbers of one parsed document, to one list
// after another; state.range(2) moves each value from a spare parsed array of the same document instead of
// making it. The document is parsed once, before the timing; after each timed round the values appended leave
// again (moved ones back to the spare array), outside the timing, so every round appends to lists as long.
void BM_JsonValueAppendRoundParsedLists(benchmark::State &state) {
    const int64_t lists = state.range(0), length = state.range(1), appends = 4000;
    const bool moved = state.range(2) != 0;
    std::string text = "{\"lists\":[", list = "[";
    for (int64_t i = 0; i < length; i++)
        list += (i ? "," : "") + std::to_string(i);
    list += "]";
    for (int64_t l = 0; l < lists; l++)
        text += (l ? "," : "") + list;
    text += "],\"spare\":[";
    for (int64_t i = 0; i < appends; i++)
        text += (i ? "," : "") + std::to_string(i);
    text += "]}";
    Ref<JsonValue> root = JsonReader().parse(text);
    std::vector<Ref<JsonValue>> targets;
    for (const Ref<JsonValue> &target : *root->get("lists"))
        targets.push_back(target);
    Ref<JsonValue> spare = root->get("spare");
    std::vector<Ref<JsonValue>> appended(static_cast<size_t>(appends));
    for (auto _ : state) {
        for (int64_t i = 0; i < appends; i++) {
            Ref<JsonValue> &value = appended[static_cast<size_t>(i)];
            value = moved ? spare->child() : make<JsonValue>(i);
            targets[static_cast<size_t>(i % lists)]->addChild(value);
        }
        state.PauseTiming();
        if (targets.back()->size() != length + appends / lists) state.SkipWithError("not every value went in");
        for (Ref<JsonValue> &value : appended)
            if (moved)
                spare->addChild(value);
            else
                value->remove();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * appends);
}

// Appends to an array built by addChild after a node that once had a link set by hand went in and out of it.
void BM_JsonValueAddChildAfterANodeLinkedByHand(benchmark::State &state) {
    timeBuilding(state, [](int64_t n) {
        Ref<JsonValue> root = make<JsonValue>(Type::array);
        Ref<JsonValue> touched = make<JsonValue>(int64_t{-1});
        touched->setPrev(nullptr);
        root->addChild(touched);
        touched->remove();
        for (int64_t i = 0; i < n; i++)
            root->addChild(make<JsonValue>(i));
        benchmark::DoNotOptimize(root->size());
        return root;
    });
}

} // namespace

BENCHMARK(BM_JsonValueAddChildToArray)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonPushBack)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonValueAddChildToObject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonAddMember)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonValueMoveInsideAParsedDocument)->Arg(5000)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonValueAppendRoundParsedLists)
    ->ArgNames({"lists", "length", "moved"})
    ->Args({1, 20000, 0})
    ->Args({64, 20000, 0})
    ->Args({1, 64000, 0})
    ->Args({16, 64000, 0})
    ->Args({1, 20000, 1})
    ->Args({64, 20000, 1})
    ->Args({1, 64000, 1})
    ->Args({16, 64000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonValueAddChildAfterANodeLinkedByHand)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
