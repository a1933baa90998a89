// Making and releasing many native resources with that many alive at once, as loading and disposing a big model
// does: unsafe byte buffers (BufferUtils' registry) beside plain malloc and free of the same blocks, and meshes
// (the application's mesh list) beside the same vertex and index stores made and disposed without a mesh. The
// cost per item (the items rate) should stay flat however many are alive.
//
//     build/release/bench/ResourceReleaseBench (configured with -DCMAKE_BUILD_TYPE=Release -DZEREL_BENCH=ON)

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "support/gl/GLContext.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/VertexAttribute.h"
#include "vuz/graphics/VertexAttributes.h"
#include "vuz/graphics/glutils/IndexArray.h"
#include "vuz/graphics/glutils/VertexArray.h"
#include "vuz/utils/BufferUtils.h"

using namespace vuz;

namespace {

constexpr int32_t BLOCK = 48;

void context() {
    static test::GLContext context(test::GLContext::ES2, 16, 16);
}

const Ref<VertexAttributes> &layout() {
    static const Ref<VertexAttributes> attributes = make<VertexAttributes>(
        std::vector<Ref<VertexAttribute>>{make<VertexAttribute>(VertexAttributes::Usage::Position, 3, "a_position")});
    return attributes;
}

void BM_UnsafeBuffers(benchmark::State &state) {
    std::vector<Ref<ByteBuffer>> buffers(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (Ref<ByteBuffer> &buffer : buffers)
            buffer = BufferUtils::newUnsafeByteBuffer(BLOCK);
        for (Ref<ByteBuffer> &buffer : buffers)
            BufferUtils::disposeUnsafeByteBuffer(buffer);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The peer: the same blocks from the allocator.
void BM_MallocFree(benchmark::State &state) {
    std::vector<void *> blocks(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (void *&block : blocks) {
            block = std::malloc(BLOCK);
            benchmark::DoNotOptimize(block);
        }
        for (void *block : blocks)
            std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Meshes(benchmark::State &state) {
    context();
    std::vector<Ref<Mesh>> meshes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (Ref<Mesh> &mesh : meshes)
            mesh = make<Mesh>(Mesh::VertexDataType::VertexArray, true, 3, 3, layout());
        for (Ref<Mesh> &mesh : meshes)
            mesh->dispose();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The peer: a mesh's stores alone, without the mesh and its list.
void BM_MeshStores(benchmark::State &state) {
    context();
    struct Stores {
        Ref<VertexArray> vertices;
        Ref<IndexArray> indices;
    };
    std::vector<Stores> stores(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (Stores &store : stores)
            store = {make<VertexArray>(3, layout()), make<IndexArray>(3)};
        for (Stores &store : stores) {
            store.vertices->dispose();
            store.indices->dispose();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_UnsafeBuffers)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MallocFree)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Meshes)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshStores)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
