/*
 * Draws small textures through a batch on a real GL context and compares pixels, flush counters
 * and error messages with worked-out values. Pixels are read after end, because quads wait in the
 * batch until a flush sends them. The fixture clears the 16 x 16 frame to opaque black, so an
 * untouched pixel reads BLACK. Pixel y grows upward while texture rows run downward.
 */
#include "vuz/graphics/g2d/SpriteBatch.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/graphics/glutils/ShaderProgram.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::GLContext;
using test::TestGraphics;

// Red is in the top byte and alpha in the lowest. The same constants serve as texels and as
// expected pixels.
constexpr uint32_t RED = 0xff0000ffu, GREEN = 0x00ff00ffu, BLUE = 0x0000ffffu, WHITE = 0xffffffffu, BLACK = 0x000000ffu;

// A texture whose texels are given row by row from the top, as RGBA8888.
Ref<Texture> textureOf(int32_t width, int32_t height, std::initializer_list<uint32_t> texels) {
    Ref<Pixmap> pixmap = make<Pixmap>(width, height, Pixmap::Format::RGBA8888);
    int32_t i = 0;
    for (uint32_t texel : texels) {
        // Column is the remainder and row the quotient: with width 2, texel 2 lands at (0, 1). The
        // cast keeps the bits of values such as 0xff0000ff, which exceed the int32_t maximum.
        pixmap->drawPixel(i % width, i / width, static_cast<int32_t>(texel));
        i++;
    }
    Ref<Texture> texture = make<Texture>(pixmap, false);
    return texture;
}

// A 16 x 16 frame on a real context of each version (ES 3 draws through a vertex array object).
class SpriteBatchTest : public ::testing::TestWithParam<GLContext::Version> {
protected:
    SpriteBatchTest() : context_(GetParam(), 16, 16), graphics_(16, 16) {
        Vuz::gl->glClearColor(0, 0, 0, 1);
        Vuz::gl->glClear(GL20::GL_COLOR_BUFFER_BIT);
    }

    GLContext context_;
    TestGraphics graphics_;
};

TEST_P(SpriteBatchTest, BuiltInShaderCompilesAndQuadsLandWhereDrawn) {
    Ref<Texture> red = textureOf(2, 2, {RED, RED, RED, RED});
    auto batch = make<SpriteBatch>();
    batch->begin();
    batch->draw(red, 4, 4, 8, 8);
    batch->end();
    // The quad covers 4 to 11 on both axes, 8 x 8 pixels, so 3 and 12 are the nearest coordinates
    // outside it.
    EXPECT_EQ(context_.count(RED), 64);
    EXPECT_EQ(context_.pixel(4, 4), RED);
    EXPECT_EQ(context_.pixel(3, 4), BLACK);
    EXPECT_EQ(context_.pixel(11, 11), RED);
    EXPECT_EQ(context_.pixel(12, 11), BLACK);
    batch->dispose();
}

TEST_P(SpriteBatchTest, TextureRowsRunDownwardAndFlipsSwapThem) {
    // Top row red, green; bottom row blue, white.
    Ref<Texture> texture = textureOf(2, 2, {RED, GREEN, BLUE, WHITE});
    auto batch = make<SpriteBatch>();
    batch->begin();
    batch->draw(texture, 0, 0, 8, 8);                                   // whole texture
    batch->draw(texture, 8, 0, 8, 8, 0, 0, 2, 2, false, true);          // flipped vertically
    // The region is gone once this statement ends, but the quad is sent later, so draw has to take
    // what it needs from it at once.
    batch->draw(*make<TextureRegion>(texture, 1, 1, 1, 1), 0, 8, 8, 8); // the bottom-right texel
    batch->draw(texture, 8, 8, 8, 8, 0, 0, 2, 2, true, false);          // flipped horizontally
    batch->end();
    EXPECT_EQ(context_.pixel(1, 6), RED); // top-left of the first quad
    EXPECT_EQ(context_.pixel(6, 6), GREEN);
    EXPECT_EQ(context_.pixel(1, 1), BLUE);
    EXPECT_EQ(context_.pixel(6, 1), WHITE);
    EXPECT_EQ(context_.pixel(9, 1), RED); // flipY: the top row at the bottom
    EXPECT_EQ(context_.pixel(9, 6), BLUE);
    EXPECT_EQ(context_.pixel(4, 12), WHITE);
    EXPECT_EQ(context_.pixel(9, 14), GREEN); // flipX: the right column at the left
    batch->dispose();
}

TEST_P(SpriteBatchTest, TintsAndBlendingApply) {
    Ref<Texture> white = textureOf(1, 1, {WHITE});
    auto batch = make<SpriteBatch>();
    batch->begin();
    batch->setColor(0, 1, 0, 1);
    batch->draw(white, 0, 0, 8, 16);
    batch->getColor().set(1, 0, 0, 1); // changing the object alone tints nothing
    batch->draw(white, 8, 0, 4, 16);
    batch->setColor(Color(1, 1, 1, 0.5f));
    batch->draw(white, 12, 0, 4, 16); // half white over black
    batch->end();
    EXPECT_EQ(context_.pixel(1, 1), GREEN);
    EXPECT_EQ(context_.pixel(9, 1), GREEN);
    uint32_t half = context_.pixel(13, 1);
    // The top byte is red: half of 255 over black is 127.5, and the tolerance of 2 allows for
    // rounding.
    EXPECT_NEAR(static_cast<int>(half >> 24), 128, 2);
    batch->dispose();
}

TEST_P(SpriteBatchTest, RenderCallsCountFlushes) {
    Ref<Texture> a = textureOf(1, 1, {RED});
    Ref<Texture> b = textureOf(1, 1, {GREEN});
    auto batch = make<SpriteBatch>();
    batch->begin();
    EXPECT_EQ(batch->renderCalls, 0);
    // The default batch holds 1000 quads. The first 1000 go out when the next one needs room, and
    // that one stays pending until end.
    for (int i = 0; i < 1001; i++)
        batch->draw(a, 0, 0, 1, 1);
    EXPECT_EQ(batch->renderCalls, 1); // the 1001st quad found the array full
    batch->end();
    EXPECT_EQ(batch->renderCalls, 2);
    EXPECT_EQ(batch->maxSpritesInBatch, 1000);

    batch->begin();
    EXPECT_EQ(batch->renderCalls, 0);
    // The textures alternate a, b, a, b. Three changes send the first three quads, and the
    // explicit flush sends the fourth.
    for (int i = 0; i < 4; i++)
        batch->draw(i % 2 == 0 ? a : b, 0, 0, 1, 1);
    batch->flush();
    batch->flush(); // nothing pending: no count
    EXPECT_EQ(batch->renderCalls, 4);
    batch->setColor(1, 1, 1, 1);
    batch->draw(b, 0, 0, 1, 1);
    batch->setColor(1, 1, 1, 1);       // no flush
    batch->setBlendFunction(770, 771); // unchanged: no flush
    batch->draw(b, 0, 0, 1, 1);
    batch->disableBlending();
    EXPECT_EQ(batch->renderCalls, 5);
    batch->end();
    // begin resets renderCalls but not this total: 2 from the first round plus 5 from the second,
    // whose end had nothing left to send.
    EXPECT_EQ(batch->totalRenderCalls, 7);
    batch->dispose();
}

TEST_P(SpriteBatchTest, RawVerticesContinueAcrossFlushes) {
    Ref<Texture> red = textureOf(1, 1, {RED});
    auto batch = make<SpriteBatch>(2);
    // Five quads of the given colour (red), one texel wide each, along the bottom row.
    std::vector<float> vertices;
    float packed = Color(1, 1, 1, 1).toFloatBits();
    for (int q = 0; q < 5; q++) {
        float x = static_cast<float>(q), x2 = x + 1;
        // Five floats per vertex: x, y, colour, u, v. Corners go bottom-left, top-left, top-right,
        // bottom-right, so a quad takes 20 floats and five take 100.
        for (float value :
             {x, 0.f, packed, 0.f, 1.f, x, 1.f, packed, 0.f, 0.f, x2, 1.f, packed, 1.f, 0.f, x2, 0.f, packed, 1.f, 1.f})
            vertices.push_back(value);
    }
    batch->begin();
    batch->draw(red, 10, 10, 1, 1);
    // One quad is already pending, so the batch takes one more, then two, then two, flushing
    // before each pair. The last pair waits for end.
    batch->draw(red, vertices, 0, 100);
    EXPECT_EQ(batch->renderCalls, 2); // 2 + 3 quads: full at 2 and at 4
    batch->end();
    EXPECT_EQ(batch->renderCalls, 3);
    EXPECT_EQ(batch->maxSpritesInBatch, 2);
    EXPECT_EQ(context_.count(RED), 6);
    EXPECT_EQ(context_.pixel(4, 0), RED);
    EXPECT_EQ(errorMessageOf([&] {
                  batch->begin();
                  batch->draw(red, vertices, 90, 20);
              }),
              "Vertex range 90 + 20 outside an array of 100");
    batch->dispose();
}

TEST_P(SpriteBatchTest, StateErrorsAndTheSizeLimit) {
    Ref<Texture> red = textureOf(1, 1, {RED});
    auto batch = make<SpriteBatch>(8191);
    EXPECT_EQ(errorMessageOf([&] { batch->end(); }), "SpriteBatch.begin must be called before end.");
    EXPECT_EQ(errorMessageOf([&] { batch->draw(red, 0, 0); }), "SpriteBatch.begin must be called before draw.");
    batch->begin();
    // A refused begin must leave the open round intact: isDrawing stays true and end still
    // succeeds.
    EXPECT_EQ(errorMessageOf([&] { batch->begin(); }), "SpriteBatch.end must be called before begin.");
    EXPECT_TRUE(batch->isDrawing());
    batch->end();
    batch->dispose();
    EXPECT_EQ(errorMessageOf([] { make<SpriteBatch>(8192); }), "Can't have more than 8191 sprites per batch: 8192");
}

TEST_P(SpriteBatchTest, ACallersShaderStaysUsableAfterDispose) {
    Ref<ShaderProgram> shader = SpriteBatch::createDefaultShader();
    auto batch = make<SpriteBatch>(10, shader);
    EXPECT_EQ(batch->getShader(), shader);
    batch->dispose();
    // The batch did not create this shader, so its dispose leaves it alone. Drawing through a
    // second batch shows that the program still works, and the test disposes it itself.
    EXPECT_TRUE(shader->isCompiled());
    Ref<Texture> red = textureOf(1, 1, {RED});
    auto other = make<SpriteBatch>(10, shader);
    other->begin();
    other->draw(red, 0, 0, 2, 2);
    other->end();
    EXPECT_EQ(context_.count(RED), 4);
    other->dispose();
    shader->dispose();
}

INSTANTIATE_TEST_SUITE_P(Versions, SpriteBatchTest, ::testing::Values(GLContext::ES2, GLContext::ES3));

} // namespace
} // namespace vuz
