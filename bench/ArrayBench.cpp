// Array against std::vector, and the shared stable sort against std::stable_sort, on the same data.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "vuz/utils/Array.h"

using namespace vuz;

namespace {

// Times filling, reading, walking, emptying and sorting an Array beside the same work on a
// std::vector. Each benchmark takes its element count from state.range(0), and randomInts starts
// from a fixed seed, so both sides get identical values. Preparation stays out of the measurement,
// before the loop or between PauseTiming and ResumeTiming, except in the two Add cases, where
// building the container is the thing measured. Peers are registered with equal sizes at the end,
// so a size changed for one must be changed for the other.
std::vector<int> randomInts(int64_t n) {
    std::mt19937 random(12345);
    std::vector<int> values(static_cast<size_t>(n));
    // The remainder keeps values in 0..999999, so they fit an int and large runs contain equal
    // values, which a stable sort must keep in order.
    for (auto &v : values)
        v = static_cast<int>(random() % 1000000);
    return values;
}

// Natural-order items with a virtual compare, as engine objects are sorted.
class Scored : public Object {
public:
    explicit Scored(int score) : score(score) {}
    // Compares instead of subtracting, so no pair of scores can overflow: 3 against 7 gives -1,
    // equal scores give 0.
    int compareTo(const Scored &other) const { return score < other.score ? -1 : (score > other.score ? 1 : 0); }
    int score;
};

void ArrayAdd(benchmark::State &state) {
    for (auto _ : state) {
        // Built inside the loop, so every iteration starts from an empty array and pays for its
        // growth and destruction too.
        Array<int> array;
        for (int i = 0, n = static_cast<int>(state.range(0)); i < n; i++)
            array.add(i);
        benchmark::DoNotOptimize(array.items.data());
    }
}

void VectorAdd(benchmark::State &state) {
    for (auto _ : state) {
        std::vector<int> vector;
        // Skips the smallest growth steps only. With a library that doubles its capacity, 1000
        // elements still take six reallocations, from 32 up to 1024.
        vector.reserve(16);
        for (int i = 0, n = static_cast<int>(state.range(0)); i < n; i++)
            vector.push_back(i);
        benchmark::DoNotOptimize(vector.data());
    }
}

void ArrayGet(benchmark::State &state) {
    Array<int> array;
    for (int v : randomInts(state.range(0)))
        array.add(v);
    for (auto _ : state) {
        // 64 bits wide because 100000 values of up to 999999 can add up to nearly 100 billion, far
        // past the range of an int.
        int64_t sum = 0;
        for (int i = 0; i < array.size; i++)
            sum += array.get(i);
        benchmark::DoNotOptimize(sum);
    }
}

// at() checks each index against the size and operator[] in VectorIndex does not, so the
// difference between the two is the price of the check.
void VectorAt(benchmark::State &state) {
    std::vector<int> vector = randomInts(state.range(0));
    for (auto _ : state) {
        int64_t sum = 0;
        for (size_t i = 0; i < vector.size(); i++)
            sum += vector.at(i);
        benchmark::DoNotOptimize(sum);
    }
}

void VectorIndex(benchmark::State &state) {
    std::vector<int> vector = randomInts(state.range(0));
    for (auto _ : state) {
        int64_t sum = 0;
        for (size_t i = 0; i < vector.size(); i++)
            sum += vector[i];
        benchmark::DoNotOptimize(sum);
    }
}

void ArrayIterate(benchmark::State &state) {
    Array<int> array;
    for (int v : randomInts(state.range(0)))
        array.add(v);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int v : array)
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
}

void VectorIterate(benchmark::State &state) {
    std::vector<int> vector = randomInts(state.range(0));
    for (auto _ : state) {
        int64_t sum = 0;
        for (int v : vector)
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
}

// The same walks with a body the compiler cannot see through, as a call into other code would be: each step
// then reads the container afresh.
void ArrayIterateOpaque(benchmark::State &state) {
    Array<int> array;
    for (int v : randomInts(state.range(0)))
        array.add(v);
    for (auto _ : state) {
        int64_t sum = 0;
        // Bound by reference so that DoNotOptimize acts on the element in the container; with a
        // copy the compiler would only have to give up what it knows about the copy.
        for (int &v : array) {
            benchmark::DoNotOptimize(v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void VectorIterateOpaque(benchmark::State &state) {
    std::vector<int> vector = randomInts(state.range(0));
    for (auto _ : state) {
        int64_t sum = 0;
        for (int &v : vector) {
            benchmark::DoNotOptimize(v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Ordered removal from the middle: a block move per removal.
void ArrayRemoveIndex(benchmark::State &state) {
    auto values = randomInts(state.range(0));
    for (auto _ : state) {
        // The timed loop empties the array, so each iteration needs a new one, and creating the
        // objects is kept off the clock.
        state.PauseTiming();
        Array<Ref<Scored>> array;
        for (int v : values)
            array.add(make<Scored>(v));
        state.ResumeTiming();
        // Halving the current size keeps the index valid down to the last element: from size 5 it
        // removes at 2, 2, 1, 1, 0.
        while (array.size > 0)
            array.removeIndex(array.size / 2);
    }
}

void VectorErase(benchmark::State &state) {
    auto values = randomInts(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Ref<Scored>> vector;
        for (int v : values)
            vector.push_back(make<Scored>(v));
        state.ResumeTiming();
        // erase shifts the tail down by assigning one element to the next, about 100 million
        // assignments in all for 20000 elements.
        while (!vector.empty())
            vector.erase(vector.begin() + static_cast<std::ptrdiff_t>(vector.size() / 2));
    }
}

void ArraySortInts(benchmark::State &state) {
    auto values = randomInts(state.range(0));
    Array<int> array;
    for (auto _ : state) {
        // The previous iteration left the array sorted, so it is refilled in the original order;
        // otherwise all but the first would time sorted input.
        state.PauseTiming();
        array.clear();
        array.addAll(values);
        state.ResumeTiming();
        array.sort();
    }
}

void StableSortInts(benchmark::State &state) {
    auto values = randomInts(state.range(0));
    std::vector<int> vector;
    for (auto _ : state) {
        state.PauseTiming();
        // Assignment brings back the unsorted order and can reuse the storage from the iteration
        // before.
        vector = values;
        state.ResumeTiming();
        std::stable_sort(vector.begin(), vector.end());
    }
}

void ArraySortComparator(benchmark::State &state) {
    auto values = randomInts(state.range(0));
    // Reversed three-way result: 3 against 7 gives 1, which puts 7 first, and equal values give 0.
    FunctionComparator<int> descending([](const int &a, const int &b) { return a < b ? 1 : (a > b ? -1 : 0); });
    Array<int> array;
    for (auto _ : state) {
        state.PauseTiming();
        array.clear();
        array.addAll(values);
        state.ResumeTiming();
        array.sort(descending);
    }
}

void StableSortComparator(benchmark::State &state) {
    auto values = randomInts(state.range(0));
    std::vector<int> vector;
    for (auto _ : state) {
        state.PauseTiming();
        vector = values;
        state.ResumeTiming();
        // The same descending order as a plain predicate, which the compiler can inline into the
        // sort.
        std::stable_sort(vector.begin(), vector.end(), [](int a, int b) { return a > b; });
    }
}

// The same comparator object as ArraySortComparator, so only the sorting algorithms differ.
void StableSortSameComparator(benchmark::State &state) {
    auto values = randomInts(state.range(0));
    FunctionComparator<int> descending([](const int &a, const int &b) { return a < b ? 1 : (a > b ? -1 : 0); });
    const Comparator<int> &comparator = descending;
    std::vector<int> vector;
    for (auto _ : state) {
        state.PauseTiming();
        vector = values;
        state.ResumeTiming();
        // Turns the three-way result into the strict "comes before" that std::stable_sort
        // requires. 7 against 3 gives -1 and so true; equal values give 0 and so false, where <=
        // would break the rule.
        std::stable_sort(vector.begin(), vector.end(),
                         [&comparator](int a, int b) { return comparator.compare(a, b) < 0; });
    }
}

void ArraySortObjects(benchmark::State &state) {
    // Holds the objects for the whole run, so refilling the array hands over references and
    // creates no objects.
    std::vector<Ref<Scored>> items;
    for (int v : randomInts(state.range(0)))
        items.push_back(make<Scored>(v));
    Array<Ref<Scored>> array;
    for (auto _ : state) {
        state.PauseTiming();
        array.clear();
        array.addAll(items);
        state.ResumeTiming();
        array.sort();
    }
}

void StableSortObjects(benchmark::State &state) {
    std::vector<Ref<Scored>> items;
    for (int v : randomInts(state.range(0)))
        items.push_back(make<Scored>(v));
    std::vector<Ref<Scored>> vector;
    for (auto _ : state) {
        state.PauseTiming();
        vector = items;
        state.ResumeTiming();
        // Taking the references by auto & avoids copying a Ref for every comparison.
        std::stable_sort(vector.begin(), vector.end(), [](auto &a, auto &b) { return a->compareTo(*b) < 0; });
    }
}

} // namespace

BENCHMARK(ArrayAdd)->Arg(1000)->Arg(100000);
BENCHMARK(VectorAdd)->Arg(1000)->Arg(100000);
BENCHMARK(ArrayGet)->Arg(100000);
BENCHMARK(VectorAt)->Arg(100000);
BENCHMARK(VectorIndex)->Arg(100000);
BENCHMARK(ArrayIterate)->Arg(100000);
BENCHMARK(VectorIterate)->Arg(100000);
BENCHMARK(ArrayIterateOpaque)->Arg(100000);
BENCHMARK(VectorIterateOpaque)->Arg(100000);
// Middle removal costs grow with the square of the size: 100000 elements would need about 25 times
// the shifts of 20000, hence the smaller count.
BENCHMARK(ArrayRemoveIndex)->Arg(20000);
BENCHMARK(VectorErase)->Arg(20000);
BENCHMARK(ArraySortInts)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StableSortInts)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ArraySortComparator)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StableSortComparator)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StableSortSameComparator)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ArraySortObjects)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StableSortObjects)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
