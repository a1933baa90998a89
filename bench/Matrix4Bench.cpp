// Matrix products, inversion and the strided transforms over a million vectors.

#include <benchmark/benchmark.h>

#include <vector>

#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector3.h"

using vuz::Matrix4;
using vuz::Vector3;

namespace {
Matrix4 sampleTransform() {
    Matrix4 m;
    m.setToTranslation(1, -2, 3).rotate(Vector3(1, 2, 3).nor(), 40).scale(2, 0.5f, 3);
    return m;
}

Matrix4 sampleProjection() {
    Matrix4 projection;
    projection.setToProjection(1, 100, 67, 1.5f);
    return projection.mul(sampleTransform());
}

constexpr int VECTORS = 1000000;

// Three packed floats per vector, from -0.5 to 0.46 (i % 97 runs 0 to 96). As 97 is not a multiple
// of 3, the pattern shifts across x, y and z: vector 32 takes 96, 0 and 1.
std::vector<float> vectorData() {
    std::vector<float> data(3 * VECTORS);
    for (size_t i = 0; i < data.size(); i++)
        data[i] = static_cast<float>(i % 97) * 0.01f - 0.5f;
    return data;
}
} // namespace

static void BM_Matrix4Mul(benchmark::State &state) {
    Matrix4 a = sampleTransform();
    Matrix4 b = sampleProjection();
    for (auto _ : state) {
        // The product is written into its left operand, so a fresh copy keeps each pass on the
        // same input; the copy is timed too.
        Matrix4 product = a;
        product.mul(b);
        benchmark::DoNotOptimize(product.val);
    }
}
BENCHMARK(BM_Matrix4Mul);

static void BM_Matrix4Inv(benchmark::State &state) {
    Matrix4 m = sampleProjection();
    for (auto _ : state) {
        // Inverts in place without a reset: passes alternate between the inverse and, up to
        // rounding, the starting matrix.
        m.inv();
        benchmark::DoNotOptimize(m.val);
    }
}
BENCHMARK(BM_Matrix4Inv);

static void BM_Matrix4MulVecStrided(benchmark::State &state) {
    Matrix4 m = sampleTransform();
    std::vector<float> data = vectorData();
    for (auto _ : state) {
        Matrix4::mulVec(m.val, data, 0, VECTORS, 3);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetItemsProcessed(state.iterations() * VECTORS);
}
BENCHMARK(BM_Matrix4MulVecStrided)->Unit(benchmark::kMillisecond);

static void BM_Matrix4PrjStrided(benchmark::State &state) {
    Matrix4 m = sampleProjection();
    std::vector<float> data = vectorData();
    // Kept unchanged to refill data after each pass.
    std::vector<float> source = data;
    for (auto _ : state) {
        Matrix4::prj(m.val, data, 0, VECTORS, 3);
        benchmark::DoNotOptimize(data.data());
        // Refilling copies three million floats, which would otherwise count towards the
        // projection's time.
        state.PauseTiming();
        data = source; // projections of projections run off to infinity
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * VECTORS);
}
BENCHMARK(BM_Matrix4PrjStrided)->Unit(benchmark::kMillisecond);
