// Put, get, remove and iteration of the engine's hash maps beside std::unordered_map on the same keys.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "vuz/utils/IntMap.h"
#include "vuz/utils/ObjectMap.h"

namespace {

// Measures the engine's ObjectMap and IntMap against std::unordered_map with one set of benchmark
// templates. Engine and Std offer the same static functions and a Map alias, and each benchmark
// takes one of them as Impl together with a key type. Keys come from function-local lists rebuilt
// only when another size is asked for, so both sides get the same keys in the same order, and a
// reference to a list shows new contents after a call with a different size.
const std::vector<std::string> &stringKeys(size_t n) {
    static std::vector<std::string> keys;
    if (keys.size() != n) {
        keys.clear();
        std::mt19937 random(7);
        // The index at the end keeps keys distinct even if the generator repeats a number.
        for (size_t i = 0; i < n; i++)
            keys.push_back("entity/" + std::to_string(random()) + "/" + std::to_string(i));
    }
    return keys;
}

const std::vector<int32_t> &intKeys(size_t n) {
    static std::vector<int32_t> keys;
    if (keys.size() != n) {
        keys.clear();
        std::mt19937 random(7);
        std::unordered_map<int32_t, bool> seen;
        // Repeated numbers are dropped until n distinct keys exist, so a filled map holds exactly
        // n entries.
        while (keys.size() < n) {
            int32_t k = static_cast<int32_t>(random());
            if (seen.emplace(k, true).second) keys.push_back(k);
        }
    }
    return keys;
}

// Uniform access to both kinds of map.
struct Engine {
    // int32_t selects IntMap; any other key type gets the string map, so a third kind of key needs
    // a case of its own.
    template <class K>
    using Map =
        std::conditional_t<std::is_same_v<K, int32_t>, vuz::IntMap<int32_t>, vuz::ObjectMap<std::string, int32_t>>;
    template <class M, class K> static void put(M &m, const K &k, int32_t v) { m.put(k, v); }
    template <class M, class K> static int32_t get(const M &m, const K &k) { return m.get(k); }
    template <class M, class K> static void remove(M &m, const K &k) { m.remove(k); }
    template <class M> static int64_t sum(M &m) {
        int64_t s = 0;
        for (auto &e : m)
            s += e.value;
        return s;
    }
};

struct Std {
    template <class K> using Map = std::unordered_map<K, int32_t>;
    template <class M, class K> static void put(M &m, const K &k, int32_t v) { m[k] = v; }
    template <class M, class K> static int32_t get(const M &m, const K &k) {
        auto it = m.find(k);
        // find leaves the map unchanged on a miss, where operator[] would insert an entry and
        // could not be called on a const map.
        return it == m.end() ? 0 : it->second;
    }
    template <class M, class K> static void remove(M &m, const K &k) { m.erase(k); }
    template <class M> static int64_t sum(M &m) {
        int64_t s = 0;
        for (auto &e : m)
            s += e.second;
        return s;
    }
};

template <class K> const std::vector<K> &keysOf(size_t n) {
    // Must be if constexpr: the two branches return different vector types, and only the chosen
    // one is compiled for a given K.
    if constexpr (std::is_same_v<K, int32_t>)
        return intKeys(n);
    else
        return stringKeys(n);
}

template <class Impl, class K> void Put(benchmark::State &state) {
    auto &keys = keysOf<K>(state.range(0));
    for (auto _ : state) {
        // A new map without reserved space each time, so growth and destruction are timed along
        // with the puts.
        typename Impl::template Map<K> map;
        for (size_t i = 0; i < keys.size(); i++)
            Impl::put(map, keys[i], int32_t(i));
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

template <class Impl, class K> void Get(benchmark::State &state) {
    auto &keys = keysOf<K>(state.range(0));
    typename Impl::template Map<K> map;
    for (size_t i = 0; i < keys.size(); i++)
        Impl::put(map, keys[i], int32_t(i));
    for (auto _ : state) {
        // The values 0 to n - 1 add up to 499999500000 for a million keys, too much for 32 bits.
        int64_t s = 0;
        // Every key was put beforehand and is asked for in the same order, so only successful
        // lookups are measured.
        for (auto &k : keys)
            s += Impl::get(map, k);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

template <class Impl, class K> void Remove(benchmark::State &state) {
    auto &keys = keysOf<K>(state.range(0));
    for (auto _ : state) {
        // Removal empties the map, so it is refilled off the clock for each iteration.
        state.PauseTiming();
        typename Impl::template Map<K> map;
        for (size_t i = 0; i < keys.size(); i++)
            Impl::put(map, keys[i], int32_t(i));
        state.ResumeTiming();
        for (auto &k : keys)
            Impl::remove(map, k);
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

template <class Impl, class K> void Iterate(benchmark::State &state) {
    auto &keys = keysOf<K>(state.range(0));
    typename Impl::template Map<K> map;
    for (size_t i = 0; i < keys.size(); i++)
        Impl::put(map, keys[i], int32_t(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(Impl::sum(map));
    // Counts one item per entry visited, which gives a rate per entry that can be compared across
    // sizes.
    state.SetItemsProcessed(state.iterations() * keys.size());
}

// Registers one operation for both implementations and both key types at three sizes. #op turns
// the function name into the first part of the reported name, as in "Put/IntMap".
#define MAP_BENCH(op)                                                                                                  \
    BENCHMARK(op<Engine, std::string>)->Name(#op "/ObjectMap<string>")->Arg(1000)->Arg(100000)->Arg(1000000);          \
    BENCHMARK(op<Std, std::string>)->Name(#op "/unordered_map<string>")->Arg(1000)->Arg(100000)->Arg(1000000);         \
    BENCHMARK(op<Engine, int32_t>)->Name(#op "/IntMap")->Arg(1000)->Arg(100000)->Arg(1000000);                         \
    BENCHMARK(op<Std, int32_t>)->Name(#op "/unordered_map<int>")->Arg(1000)->Arg(100000)->Arg(1000000);

MAP_BENCH(Put)
MAP_BENCH(Get)
MAP_BENCH(Remove)
MAP_BENCH(Iterate)

} // namespace
