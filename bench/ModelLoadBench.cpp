// An OBJ model of 10^4 groups (one triangle and one material name each, 0.2 MB) read into a model on a headless
// GLES context, beside the nearest peer: reading the same file's lines and splitting them into tokens with the
// standard library. Loading in linear time keeps the model within a small multiple of the peer; the description
// alone (no GL) is measured too. Each benchmark warms up and reports medians of five runs.
//
//     cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DZEREL_BENCH=ON
//     cmake --build build/release --target ModelLoadBench && build/release/bench/ModelLoadBench

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "support/gl/GLContext.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/g3d/loader/ObjLoader.h"
#include "vuz/graphics/g3d/model/Model.h"
#include "vuz/graphics/g3d/model/data/ModelData.h"

using namespace vuz;

namespace {

struct Scene {
    test::GLContext context{test::GLContext::ES3, 16, 16};
    test::TempDir dir;
};

Scene &scene() {
    static Scene instance;
    return instance;
}

// The model file of that many groups, written once per count.
Ref<FileHandle> modelOf(int64_t groups) {
    const std::filesystem::path path = scene().dir.path() / ("groups" + std::to_string(groups) + ".obj");
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path);
        out << "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
        for (int64_t i = 0; i < groups; i++)
            out << "g g" << i << "\nusemtl m" << i << "\nf 1 2 3\n";
    }
    return make<FileHandle>(path.string());
}

void BM_ObjModel(benchmark::State &state) {
    scene();
    Ref<FileHandle> file = modelOf(state.range(0));
    ObjLoader loader;
    for (auto _ : state) {
        Ref<Model> model = loader.loadModel(file, false);
        benchmark::DoNotOptimize(model->meshParts.size);
        model->dispose();
    }
}

void BM_ObjDescription(benchmark::State &state) {
    Ref<FileHandle> file = modelOf(state.range(0));
    ObjLoader loader;
    for (auto _ : state)
        benchmark::DoNotOptimize(loader.loadModelData(file, false)->nodes.size());
}

// The peer: every line of the file read and split at whitespace.
void BM_StdLinesAndTokens(benchmark::State &state) {
    const std::string path = modelOf(state.range(0))->path();
    for (auto _ : state) {
        std::ifstream in(path);
        std::string line, token;
        size_t tokens = 0;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            while (words >> token)
                tokens++;
        }
        benchmark::DoNotOptimize(tokens);
    }
}

} // namespace

BENCHMARK(BM_ObjModel)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjDescription)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdLinesAndTokens)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
