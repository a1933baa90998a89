// What the platform's frame loop adds to an empty frame: a whole display frame of the headless application
// (events, layout, update with its task queue, draw with timing, input delivery and render) beside the bare
// work of the same frame, binding the same GL view's drawable and clearing it. Both render a clear and a flush.
//
//     cmake -B build/release -DCMAKE_BUILD_TYPE=Release -DZEREL_BENCH=ON
//     cmake --build build/release -j3 --target FrameLoopBench && build/release/bench/FrameLoopBench

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "backends/ios/IOSGraphics.h"
#include "platform/OpenGLES/EAGLContext.h"
#include "support/ios/IOSHarness.h"
#include "vuz/ApplicationAdapter.h"

namespace {

using namespace vuz;

class ClearingListener : public ApplicationAdapter {
public:
    void render() override {
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
    }
};

void BM_FrameLoop(benchmark::State &state) {
    test::IOSHarness harness(make<ClearingListener>());
    harness.launch();
    harness.frame();
    for (auto _ : state)
        harness.frame();
}
BENCHMARK(BM_FrameLoop);

void BM_BareClear(benchmark::State &state) {
    test::IOSHarness harness(make<ClearingListener>());
    harness.launch();
    harness.frame();
    platform::GLKView &view = harness.graphics().getView();
    for (auto _ : state) {
        platform::EAGLContext::setCurrentContext(view.context());
        view.bindDrawable();
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
    }
}
BENCHMARK(BM_BareClear);

} // namespace
