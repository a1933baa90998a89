// Table sine against the library sine, over a spread of angles that defeats constant folding.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "vuz/math/MathUtils.h"

namespace {

// The angles climb in steps of 0.0137 from -28 to about 28.1 (4095 * 0.0137 - 28), so in radians
// they cover both signs and nearly nine turns. Each benchmark builds them before its timed loop.
std::vector<float> angles() {
    std::vector<float> values(4096);
    for (size_t i = 0; i < values.size(); i++)
        values[i] = static_cast<float>(i) * 0.0137f - 28.0f;
    return values;
}

void tableSin(benchmark::State &state) {
    const std::vector<float> values = angles();
    std::vector<float> out(values.size());
    for (auto _ : state) {
        float sum = 0;
        for (float a : values)
            sum += vuz::MathUtils::sin(a);
        // The sum depends on every sine, so handing it over here keeps the compiler from dropping
        // the loop as dead code.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void librarySinFloat(benchmark::State &state) {
    const std::vector<float> values = angles();
    std::vector<float> out(values.size());
    for (auto _ : state) {
        float sum = 0;
        for (float a : values)
            sum += std::sin(a);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

// Each angle is widened to pick the double overload and each result narrowed before adding, so
// both conversions are timed while the summing stays in float.
void librarySinDouble(benchmark::State &state) {
    const std::vector<float> values = angles();
    std::vector<float> out(values.size());
    for (auto _ : state) {
        float sum = 0;
        for (float a : values)
            sum += static_cast<float>(std::sin(static_cast<double>(a)));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

} // namespace

BENCHMARK(tableSin);
BENCHMARK(librarySinFloat);
BENCHMARK(librarySinDouble);
