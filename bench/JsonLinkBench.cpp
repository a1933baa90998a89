// Linking nodes made on their own into one list with the link setters, as a reader links them: back to front
// (each node linked to a successor that already holds the rest of the list) and front to back. Each setter is
// a plain store, so both orders cost the same per node.
// Run: build/release/bench/JsonLinkBench (configured with -DCMAKE_BUILD_TYPE=Release).

#include <benchmark/benchmark.h>

#include <vector>

#include "vuz/utils/JsonValue.h"

using namespace vuz;

namespace {

using Type = JsonValue::ValueType;

std::vector<Ref<JsonValue>> madeOnTheirOwn(int64_t n) {
    std::vector<Ref<JsonValue>> nodes;
    nodes.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; i++)
        nodes.push_back(make<JsonValue>(i));
    return nodes;
}

void linkNodes(benchmark::State &state, bool backToFront) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        Ref<JsonValue> list = make<JsonValue>(Type::array);
        std::vector<Ref<JsonValue>> nodes = madeOnTheirOwn(n);
        state.ResumeTiming();
        if (backToFront) {
            for (int64_t i = n - 1; i >= 0; i--) {
                JsonValue &node = *nodes[static_cast<size_t>(i)];
                node.setParent(list);
                if (i + 1 < n) {
                    node.setNext(nodes[static_cast<size_t>(i + 1)]);
                    nodes[static_cast<size_t>(i + 1)]->setPrev(nodes[static_cast<size_t>(i)]);
                }
            }
            list->setChild(nodes[0]);
        } else {
            list->setChild(nodes[0]);
            for (int64_t i = 0; i < n; i++) {
                JsonValue &node = *nodes[static_cast<size_t>(i)];
                node.setParent(list);
                if (i > 0) {
                    nodes[static_cast<size_t>(i - 1)]->setNext(nodes[static_cast<size_t>(i)]);
                    node.setPrev(nodes[static_cast<size_t>(i - 1)]);
                }
            }
        }
        list->size_ = static_cast<int32_t>(n);
        state.PauseTiming();
        if (list->get(static_cast<int32_t>(n - 1)) != nodes.back()) state.SkipWithError("list not linked");
        nodes.clear();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_LinkBackToFront(benchmark::State &state) {
    linkNodes(state, true);
}
void BM_LinkFrontToBack(benchmark::State &state) {
    linkNodes(state, false);
}

} // namespace

BENCHMARK(BM_LinkBackToFront)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkFrontToBack)->Arg(100000)->Unit(benchmark::kMillisecond);
