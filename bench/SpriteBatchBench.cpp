// Sprites a frame through SpriteBatch (one texture, and two textures alternating quad by quad) beside the
// fastest raw GL path for the same quads: one pre-filled vertex buffer and one indexed draw; with two textures
// the raw path binds the texture and draws quad by quad, as any renderer must when the texture changes every
// quad. Each frame ends with glFinish, on a headless ES 2.0 context.
//
//     build/release/bench/SpriteBatchBench

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix4.h"

// After the engine's headers, whose GL constants share the C header's macro names.
#include <GLES2/gl2.h>

using namespace vuz;

namespace {

constexpr int SIZE = 256;

struct Scene {
    test::GLContext context{test::GLContext::ES2, SIZE, SIZE};
    test::TestGraphics graphics{SIZE, SIZE};
    Ref<Texture> first = make<Texture>(make<Pixmap>(16, 16, Pixmap::Format::RGBA8888), false);
    Ref<Texture> second = make<Texture>(make<Pixmap>(16, 16, Pixmap::Format::RGBA8888), false);
};

Scene &scene() {
    static Scene instance;
    return instance;
}

std::vector<float> positions(int count) {
    MathUtils::resetRandom();
    std::vector<float> out;
    for (int i = 0; i < count; i++) {
        out.push_back(MathUtils::random(0.0f, SIZE - 8.0f));
        out.push_back(MathUtils::random(0.0f, SIZE - 8.0f));
    }
    return out;
}

void batchSprites(benchmark::State &state, bool alternate) {
    Scene &s = scene();
    int count = static_cast<int>(state.range(0));
    std::vector<float> at = positions(count);
    auto batch = make<SpriteBatch>(8191);
    for (auto _ : state) {
        batch->begin();
        for (int i = 0; i < count; i++)
            batch->draw(alternate && (i & 1) ? s.second : s.first, at[2 * i], at[2 * i + 1], 8, 8);
        batch->end();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * count);
    batch->dispose();
}

void BM_BatchOneTexture(benchmark::State &state) {
    batchSprites(state, false);
}

void BM_BatchTwoTextures(benchmark::State &state) {
    batchSprites(state, true);
}

// The same quads in one vertex buffer filled once, drawn with one indexed draw per frame (32-bit indices), or
// with two textures alternating: a bind and a draw per quad.
void rawGL(benchmark::State &state, bool alternate) {
    Scene &s = scene();
    int count = static_cast<int>(state.range(0));
    std::vector<float> at = positions(count);
    float white = Color::WHITE_FLOAT_BITS;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    for (int i = 0; i < count; i++) {
        float x = at[2 * i], y = at[2 * i + 1], x2 = x + 8, y2 = y + 8;
        for (float v : {x, y, white, 0.f, 1.f, x, y2, white, 0.f, 0.f, x2, y2, white, 1.f, 0.f, x2, y, white, 1.f, 1.f})
            vertices.push_back(v);
        uint32_t k = static_cast<uint32_t>(i) * 4;
        for (uint32_t index : {k, k + 1, k + 2, k + 2, k + 3, k})
            indices.push_back(index);
    }
    Ref<ShaderProgram> shader = SpriteBatch::createDefaultShader();
    Matrix4 projection;
    projection.setToOrtho2D(0, 0, SIZE, SIZE);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * 4), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    shader->bind();
    shader->setUniformMatrix("u_projTrans", projection);
    shader->setUniformi("u_texture", 0);
    GLint position = shader->getAttributeLocation("a_position");
    GLint color = shader->getAttributeLocation("a_color");
    GLint texCoord = shader->getAttributeLocation("a_texCoord0");
    glEnableVertexAttribArray(position);
    glEnableVertexAttribArray(color);
    glEnableVertexAttribArray(texCoord);
    glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void *>(0));
    glVertexAttribPointer(color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 20, reinterpret_cast<void *>(8));
    glVertexAttribPointer(texCoord, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void *>(12));
    s.first->bind();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto _ : state) {
        if (alternate) {
            for (int i = 0; i < count; i++) {
                (i & 1 ? s.second : s.first)->bind();
                glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT,
                               reinterpret_cast<void *>(static_cast<intptr_t>(i) * 24));
            }
        } else {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * count);
    glDisableVertexAttribArray(position);
    glDisableVertexAttribArray(color);
    glDisableVertexAttribArray(texCoord);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
    shader->dispose();
}

void BM_RawGL(benchmark::State &state) {
    rawGL(state, false);
}

void BM_RawGLTwoTextures(benchmark::State &state) {
    rawGL(state, true);
}

} // namespace

BENCHMARK(BM_BatchOneTexture)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchTwoTextures)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGL)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGLTwoTextures)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
