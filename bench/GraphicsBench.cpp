// Coloured triangles drawn through Mesh and through ShapeRenderer beside one raw glDrawArrays of the same
// vertices from a client array, each finished with glFinish, on a headless ES 2.0 context.
//
//     build/release/bench/GraphicsBench --benchmark_filter=Triangles

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "support/gl/GLContext.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/graphics/glutils/ShapeRenderer.h"
#include "vuz/math/MathUtils.h"

// After the engine's headers, whose GL constants share the C header's macro names.
#include <GLES2/gl2.h>

using namespace vuz;

namespace {

// Draws one set of coloured triangles by raw GL calls, from client memory and from a buffer
// object, then through Mesh and through ShapeRenderer. The cases share one context and one shader
// program, each created on first use and kept until the process ends. triangles() writes x, y and
// a packed colour per vertex, and the strides, offsets, mesh attributes and indexing further down
// all depend on that layout. Every timed iteration clears, draws and waits in glFinish, so the
// rendering itself is measured and not just its submission.
constexpr int SIZE = 256;

// The static is built by the first call, so nothing touches GL until a benchmark asks for it.
test::GLContext &context() {
    static test::GLContext context(test::GLContext::ES2, SIZE, SIZE);
    return context;
}

Ref<ShaderProgram> &shader() {
    static Ref<ShaderProgram> program = [] {
        // Compiling a shader needs a GL context, so the context is created before the program.
        context();
        // The vertices supply only x and y; GL fills in z = 0 and w = 1, so the positions are clip
        // coordinates as they stand.
        return make<ShaderProgram>("attribute vec4 a_position;\nattribute vec4 a_color;\nvarying vec4 v_color;\n"
                                   "void main() { v_color = a_color; gl_Position = a_position; }\n",
                                   "precision mediump float;\nvarying vec4 v_color;\n"
                                   "void main() { gl_FragColor = v_color; }\n");
    }();
    return program;
}

// Small triangles scattered over the target, as x, y in -1..1 and a packed colour.
std::vector<float> triangles(int count) {
    MathUtils::resetRandom();
    std::vector<float> out;
    // Three vertices of three floats each: 10000 triangles take 90000 floats.
    out.reserve(static_cast<size_t>(count) * 9);
    float colors[] = {Color::RED.toFloatBits(), Color::GREEN.toFloatBits(), Color::BLUE.toFloatBits()};
    for (int i = 0; i < count; i++) {
        // The upper bound of 0.95 leaves room for the 0.03 added below, so no corner passes 0.98
        // and nothing is clipped.
        float x = MathUtils::random(-1.0f, 0.95f), y = MathUtils::random(-1.0f, 0.95f);
        float color = colors[i % 3];
        // A right triangle with legs of 0.03, which is just under 4 pixels on a 256-pixel target.
        for (auto [dx, dy] : {std::pair{0.0f, 0.0f}, {0.03f, 0.0f}, {0.0f, 0.03f}}) {
            out.push_back(x + dx);
            out.push_back(y + dy);
            out.push_back(color);
        }
    }
    return out;
}

void BM_TrianglesRawDrawArrays(benchmark::State &state) {
    int count = static_cast<int>(state.range(0));
    // Must outlive the loop: with client arrays GL keeps only the address and reads the floats at
    // the draw call.
    auto vertices = triangles(count);
    auto &program = shader();
    GLuint position = static_cast<GLuint>(program->getAttributeLocation("a_position"));
    GLuint color = static_cast<GLuint>(program->getAttributeLocation("a_color"));
    for (auto _ : state) {
        // The C calls themselves, with nothing of the engine in between.
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(static_cast<GLuint>(program->getHandle()));
        // The stride of 12 bytes is one vertex of three floats. The pointer counts as an address
        // only while no buffer is bound to GL_ARRAY_BUFFER.
        glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 12, vertices.data());
        // The colour follows the two position floats. Its four bytes are read separately, and
        // GL_TRUE scales each from 0..255 to 0..1.
        glVertexAttribPointer(color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 12, vertices.data() + 2);
        glEnableVertexAttribArray(position);
        glEnableVertexAttribArray(color);
        glDrawArrays(GL_TRIANGLES, 0, count * 3);
        // Left enabled, the attributes would still point into this vector after the benchmark has
        // freed it.
        glDisableVertexAttribArray(position);
        glDisableVertexAttribArray(color);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The same draw from a GL buffer filled once, to tell the driver's cost of buffer objects from the engine's.
void BM_TrianglesRawBufferObject(benchmark::State &state) {
    int count = static_cast<int>(state.range(0));
    auto vertices = triangles(count);
    auto &program = shader();
    GLuint position = static_cast<GLuint>(program->getAttributeLocation("a_position"));
    GLuint color = static_cast<GLuint>(program->getAttributeLocation("a_color"));
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Four bytes a float, so 10000 triangles upload 360000 bytes, once and before timing starts.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * 4), vertices.data(), GL_STATIC_DRAW);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(static_cast<GLuint>(program->getHandle()));
        // Bound again each time because the end of the iteration unbinds it.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 12, nullptr);
        // With a buffer bound, the pointer argument is a byte offset: 8 skips the two position
        // floats.
        glVertexAttribPointer(color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 12, reinterpret_cast<void *>(8));
        glEnableVertexAttribArray(position);
        glEnableVertexAttribArray(color);
        glDrawArrays(GL_TRIANGLES, 0, count * 3);
        glDisableVertexAttribArray(position);
        glDisableVertexAttribArray(color);
        // A buffer left bound would make later client-array pointers be read as offsets into it.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glFinish();
    }
    glDeleteBuffers(1, &buffer);
    state.SetItemsProcessed(state.iterations() * count);
}

// refill: the vertices are set again before every draw, as a batch does; otherwise once, as a model does.
void drawMesh(benchmark::State &state, Mesh::VertexDataType type, bool refill) {
    int count = static_cast<int>(state.range(0));
    auto vertices = triangles(count);
    auto &program = shader();
    // No indices are reserved, as every triangle has its own three vertices. The attributes must
    // stay in the order triangles() writes them, position and then packed colour.
    auto mesh = make<Mesh>(type, !refill, count * 3, 0,
                           make<VertexAttributes>(std::vector<Ref<VertexAttribute>>{
                               make<VertexAttribute>(VertexAttributes::Usage::Position, 2, "a_position"),
                               VertexAttribute::ColorPacked()}));
    // Without refill this is the only time the vertices are set.
    mesh->setVertices(vertices);
    for (auto _ : state) {
        Vuz::gl20->glClear(GL_COLOR_BUFFER_BIT);
        program->bind();
        if (refill) mesh->setVertices(vertices);
        mesh->render(*program, GL_TRIANGLES);
        Vuz::gl20->glFinish();
    }
    mesh->dispose();
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_TrianglesMeshVertexArray(benchmark::State &state) {
    drawMesh(state, Mesh::VertexDataType::VertexArray, true);
}
void BM_TrianglesMeshBufferObject(benchmark::State &state) {
    drawMesh(state, Mesh::VertexDataType::VertexBufferObject, true);
}
// The closest peer of the raw buffer object case: the data is set once and only drawn in the loop.
void BM_TrianglesMeshStatic(benchmark::State &state) {
    drawMesh(state, Mesh::VertexDataType::VertexBufferObject, false);
}

void BM_TrianglesShapeRenderer(benchmark::State &state) {
    int count = static_cast<int>(state.range(0));
    auto vertices = triangles(count);
    // This case never calls shader(), so it has to make sure of the context itself before the
    // renderer is created.
    context();
    auto shapes = make<ShapeRenderer>();
    shapes->setProjectionMatrix(Matrix4());
    // Same order as in triangles(), so triangle i gets the same colour here.
    Color colors[] = {Color::RED, Color::GREEN, Color::BLUE};
    for (auto _ : state) {
        Vuz::gl20->glClear(GL_COLOR_BUFFER_BIT);
        shapes->begin(ShapeRenderer::ShapeType::Filled);
        for (int i = 0; i < count; i++) {
            // Triangle i starts at float 9 * i, so triangle 2 starts at 18. Elements 2, 5 and 8
            // hold the packed colour and are passed over, since setColor supplies it.
            const float *v = &vertices[static_cast<size_t>(i) * 9];
            shapes->setColor(colors[i % 3]);
            shapes->triangle(v[0], v[1], v[3], v[4], v[6], v[7]);
        }
        shapes->end();
        Vuz::gl20->glFinish();
    }
    shapes->dispose();
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_TrianglesRawDrawArrays)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrianglesRawBufferObject)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrianglesMeshVertexArray)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrianglesMeshBufferObject)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrianglesMeshStatic)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrianglesShapeRenderer)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
