// 10^5 billboard particles of a 3D effect updated, batched and drawn each frame, with the corners computed on
// the CPU and on the GPU, beside one raw GL draw of the same quads (the CPU path's vertices, uploaded and
// drawn with a minimal program), so that the particle system's own cost shows. Each frame ends with glFinish
// on a headless ES 3.0 context; every benchmark warms up for a second and reports medians of five runs.
//
//     build/release/bench/Particles3DBench

#include <benchmark/benchmark.h>

#include <vector>

#include "support/TempFiles.h"
#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "vuz/files/ClasspathResources.h"
#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/Shader.h"
#include "vuz/graphics/g3d/particles/ParticleController.h"
#include "vuz/graphics/g3d/particles/ParticleSystem.h"
#include "vuz/graphics/g3d/particles/batches/BillboardParticleBatch.h"
#include "vuz/graphics/g3d/particles/emitters/RegularEmitter.h"
#include "vuz/graphics/g3d/particles/influencers/ColorInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/SpawnInfluencer.h"
#include "vuz/graphics/g3d/particles/renderers/BillboardRenderer.h"
#include "vuz/graphics/g3d/particles/values/PrimitiveSpawnShapeValue.h"
#include "vuz/graphics/g3d/utils/DefaultTextureBinder.h"
#include "vuz/graphics/g3d/utils/RenderContext.h"
#include "vuz/graphics/g3d/utils/RenderablePool.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/TimeUtils.h"

// After the engine's headers, whose GL constants share the C header's macro names.
#include <GLES3/gl3.h>

using namespace vuz;
using namespace vuz::particles;

namespace {

constexpr int SIZE = 256;
constexpr int PARTICLES = 100000;

// Members are built in declaration order and destroyed in reverse, so the GL context exists before
// the texture is made and is still there when the texture goes. Keep the context above anything
// that makes GL calls.
struct Scene {
    // The shaders read their texts through the file service, from the engine's class-path resources.
    test::TempFiles files;
    test::GLContext context{test::GLContext::ES3, SIZE, SIZE};
    test::TestGraphics graphics{SIZE, SIZE};
    Ref<Texture> image = make<Texture>(make<Pixmap>(8, 8, Pixmap::Format::RGBA8888), false);
    OrthographicCamera camera{4, 4};
    RenderContext renderContext{std::make_shared<DefaultTextureBinder>()};
    Scene() {
        // Has to happen before the first shader is made. Cloud's constructor calls scene() first,
        // which ensures that.
        ClasspathResources::setRoot(VUZ_ENGINE_RESOURCES);
        camera.position.set(0, 0, 5);
        camera.update();
    }
};

// Built on the first call and kept until the program exits, so all benchmarks here share one
// context, texture and camera.
Scene &scene() {
    static Scene instance;
    return instance;
}

// The clock is read only between frames, so a frame that takes longer than a second still runs to
// its end. The callable is invoked many times and must be reusable.
template <class Frame> void warmUp(Frame &&frame) {
    int64_t end = TimeUtils::millis() + 1000;
    while (TimeUtils::millis() < end)
        frame();
}

// A cloud of PARTICLES living forever, coloured along their life, drawn through the batch.
struct Cloud {
    Ref<BillboardParticleBatch> batch;
    Ref<ParticleController> controller;
    ParticleSystem system;
    Array<Ref<Renderable>> renderables;
    RenderablePool pool;

    explicit Cloud(bool gpu) {
        Scene &s = scene();
        batch = make<BillboardParticleBatch>(ParticleShader::AlignMode::Screen, gpu, PARTICLES);
        batch->setTexture(s.image);
        batch->setCamera(&s.camera);
        batch->setSorter(make<ParticleSorter::None>());
        auto emitter = make<RegularEmitter>();
        // Both bounds are the same, which pins the population at PARTICLES; together with the huge
        // life below, the count should hold for the whole run.
        emitter->setParticleCount(PARTICLES, PARTICLES);
        emitter->getLife().setHigh(1.0E9f);
        emitter->getDuration().setLow(1000);
        auto shape = make<EllipseSpawnShapeValue>();
        shape->setDimensions(3, 3, 3);
        auto color = make<ColorInfluencer::Single>();
        // Six floats make two RGB colours, one for each timeline point: (1, 0.5, 0) at 0 and (0,
        // 0.5, 1) at 1.
        color->colorValue->setColors({1, 0.5f, 0, 0, 0.5f, 1});
        color->colorValue->setTimeline({0, 1});
        controller =
            make<ParticleController>("cloud", emitter, make<BillboardRenderer>(batch),
                                     std::initializer_list<Ref<Influencer>>{make<SpawnInfluencer>(shape), color});
        controller->init();
        controller->start();
        system.add(batch);
    }
    // One whole frame: step the particles, let the controller submit them between the system's
    // begin and end, then collect the resulting renderables and draw them.
    void frame() {
        Scene &s = scene();
        controller->update(1 / 60.0f);
        system.begin();
        controller->draw();
        system.end();
        // Last frame's renderables go back to the pool before the list forgets them. Clearing
        // first would leave freeAll nothing to return, and the pool would have to supply new ones
        // each frame.
        pool.freeAll(renderables);
        renderables.clear();
        system.getRenderables(renderables, pool);
        s.renderContext.begin();
        for (const Ref<Renderable> &r : renderables) {
            r->shader->begin(s.camera, s.renderContext);
            r->shader->render(*r);
            r->shader->end();
        }
        s.renderContext.end();
        // Waits until the GPU is done, so the measured time includes the drawing and not just the
        // queueing of commands.
        glFinish();
    }
};

// Seeds before building the cloud so that the CPU and GPU variants start from the same random
// sequence. The count is checked after the warm-up, since a shrunken cloud would be timed as if it
// were full; an error set there keeps the timed loop from running.
void run(benchmark::State &state, bool gpu) {
    MathUtils::random_().setSeed(5);
    Cloud cloud(gpu);
    warmUp([&] { cloud.frame(); });
    if (cloud.controller->particles->size != PARTICLES) state.SkipWithError("particles died");
    for (auto _ : state)
        cloud.frame();
    state.SetItemsProcessed(state.iterations() * PARTICLES);
    cloud.batch->dispose();
}

void BM_BillboardsCpu(benchmark::State &state) {
    run(state, false);
}
void BM_BillboardsGpu(benchmark::State &state) {
    run(state, true);
}

// The CPU path's vertices of one frame, uploaded and drawn as triangles with one minimal program.
void BM_RawQuads(benchmark::State &state) {
    MathUtils::random_().setSeed(5);
    // The CPU path is chosen because its vertex array holds finished corners, and one frame must
    // run to fill it.
    Cloud cloud(false);
    cloud.frame();
    // Four corners of nine floats are 36 floats a particle, 3.6 million in all. This is a copy, so
    // later frames draw fixed data with no particle work.
    const std::vector<float> vertices(cloud.batch->vertices.begin(), cloud.batch->vertices.begin() + PARTICLES * 4 * 9);
    std::vector<uint32_t> indices;
    indices.reserve(PARTICLES * 6);
    // Two triangles share each quad's corners: k = 1 gives 4, 5, 6, 6, 7, 4. The 400,000 vertices
    // are more than 16-bit indices can address, hence uint32_t.
    for (uint32_t k = 0; k < PARTICLES; k++)
        for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u})
            indices.push_back(4 * k + i);
    const char *vertex = "#version 100\nattribute vec3 a_position; attribute vec4 a_color; uniform mat4 u_m;"
                         "varying vec4 v_color; void main() { v_color = a_color; gl_Position = u_m * "
                         "vec4(a_position, 1.0); }";
    const char *fragment = "#version 100\nprecision mediump float; varying vec4 v_color;"
                           "void main() { gl_FragColor = v_color; }";
    GLuint program = glCreateProgram();
    for (auto [type, text] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    // Attribute locations take effect only at link time, so they are bound before glLinkProgram;
    // the frame relies on 0 and 1.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glLinkProgram(program);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    auto frame = [&] {
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "u_m"), 1, GL_FALSE, scene().camera.combined.val);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        // Uploaded anew every frame so that the transfer is part of the timed cost, while the
        // indices were uploaded once above.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * 4), vertices.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 36, nullptr);
        // The stride of 36 bytes is nine floats. Colour starts at byte 20, the sixth float, after
        // three for position and two that this program doesn't read.
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<const void *>(20));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glDrawElements(GL_TRIANGLES, PARTICLES * 6, GL_UNSIGNED_INT, nullptr);
        glFinish();
    };
    warmUp(frame);
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(state.iterations() * PARTICLES);
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program);
    cloud.batch->dispose();
}

} // namespace

BENCHMARK(BM_RawQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillboardsCpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillboardsGpu)->Unit(benchmark::kMillisecond);
