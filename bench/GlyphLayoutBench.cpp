// Lays out and draws a 2,000-character paragraph with colour tags, wrapped to 480 pixels in the built-in
// font, beside plain loops that only look up each character's glyph, so the layout's own cost shows: the plain
// peer indexes the font's glyph pages directly, as any text loop can; the virtual one asks the font's
// overridable getGlyph for a counted reference per character. The draws go through SpriteBatch into the
// headless ES 2.0 context's frame buffer, each ending with glFinish: once from quads cached beforehand, once
// laying out and caching the text anew as a frame of changing text does. Report BM_Layout against
// BM_GlyphLookup.
//
//     build/release/bench/GlyphLayoutBench --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "support/TempFiles.h"
#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "vuz/files/ClasspathResources.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/BitmapFontCache.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/graphics/g2d/SpriteBatch.h"

// After the engine's headers, whose GL constants share the C header's macro names.
#include <GLES2/gl2.h>

using namespace vuz;

namespace {

constexpr int WIDTH = 512, HEIGHT = 640;
constexpr int LENGTH = 2000;
constexpr float TARGET_WIDTH = 480, LEFT = 16, TOP = HEIGHT - 16;
constexpr int32_t ALIGN_LEFT = 8;

// Words with a colour tag (named, hexadecimal, or closing) every few words; padded with plain letters to
// exactly LENGTH code units so no tag is cut in half.
std::u16string paragraph() {
    static constexpr std::array<std::u16string_view, 16> words = {
        u"the",   u"quick", u"brown",   u"fox", u"jumps",  u"over",  u"lazy",    u"dogs,",
        u"while", u"seven", u"wizards", u"hex", u"boxing", u"jolly", u"zephyrs", u"quietly."};
    static constexpr std::array<std::u16string_view, 4> tags = {u"[RED]", u"[#00ff00]", u"[]", u"[SKY]"};
    std::u16string text;
    for (size_t i = 0;; i++) {
        std::u16string piece;
        if (i % 5 == 4) piece += tags[(i / 5) % tags.size()];
        piece += words[(i * 7) % words.size()];
        piece += u' ';
        if (text.size() + piece.size() > LENGTH) break;
        text += piece;
    }
    text.append(LENGTH - text.size(), u'e');
    return text;
}

struct Scene {
    test::GLContext context{test::GLContext::ES2, WIDTH, HEIGHT};
    test::TestGraphics graphics{WIDTH, HEIGHT};
    test::TempFiles files;
    Ref<BitmapFont> font;
    Ref<SpriteBatch> batch;
    std::u16string text = paragraph();

    Scene() {
        ClasspathResources::setRoot(VUZ_ENGINE_RESOURCES);
        font = make<BitmapFont>();
        font->getData().markupEnabled = true;
        batch = make<SpriteBatch>();
    }
    ~Scene() {
        batch->dispose();
        font->dispose();
    }
};

Scene &scene() {
    static Scene instance;
    return instance;
}

// Stops the run unless the paragraph really wraps and changes colour, so every case measures both.
bool laidOutAsIntended(benchmark::State &state, const GlyphLayout &layout) {
    if (layout.runs.size < 10 || layout.colors.size < 20) {
        state.SkipWithError("the paragraph did not wrap into lines or change colour");
        return false;
    }
    return true;
}

// Opaque black, so drewText can tell whether the draws lit anything.
void clearFrame() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Stops the run unless the draws lit pixels of the frame, so the times are of text really drawn.
bool drewText(benchmark::State &state, test::GLContext &context) {
    if (context.count(0x000000ffu) == WIDTH * HEIGHT) {
        state.SkipWithError("the text left the frame black");
        return false;
    }
    return true;
}

// The plain peer: two array indexings per character and no reference count.
void BM_GlyphLookup(benchmark::State &state) {
    Scene &s = scene();
    const BitmapFont::BitmapFontData &data = s.font->getData();
    for (auto _ : state) {
        int32_t advance = 0;
        for (char16_t ch : s.text) {
            const auto &page = data.glyphs[ch >> BitmapFont::LOG2_PAGE_SIZE];
            if (page.empty()) continue;
            const BitmapFont::Glyph *glyph = page[ch & (BitmapFont::PAGE_SIZE - 1)].get();
            if (glyph) advance += glyph->xadvance;
        }
        benchmark::DoNotOptimize(advance);
    }
    state.SetItemsProcessed(state.iterations() * LENGTH);
}

// The same lookups through the virtual getGlyph, which hands out a counted reference per character.
void BM_GlyphLookupVirtual(benchmark::State &state) {
    Scene &s = scene();
    const BitmapFont::BitmapFontData &data = s.font->getData();
    for (auto _ : state) {
        int32_t advance = 0;
        for (char16_t ch : s.text) {
            Ref<BitmapFont::Glyph> glyph = data.getGlyph(ch);
            if (glyph) advance += glyph->xadvance;
        }
        benchmark::DoNotOptimize(advance);
    }
    state.SetItemsProcessed(state.iterations() * LENGTH);
}

void BM_Layout(benchmark::State &state) {
    Scene &s = scene();
    auto layout = make<GlyphLayout>();
    for (auto _ : state) {
        layout->setText(*s.font, s.text, Color::WHITE, TARGET_WIDTH, ALIGN_LEFT, true);
        benchmark::DoNotOptimize(layout->height);
    }
    if (!laidOutAsIntended(state, *layout)) return;
    state.SetItemsProcessed(state.iterations() * LENGTH);
    state.counters["lines"] = static_cast<double>(layout->runs.size);
    state.counters["glyphs"] = layout->glyphCount;
}

// Quads laid out and cached once; each frame only hands them to the batch.
void BM_DrawCached(benchmark::State &state) {
    Scene &s = scene();
    Ref<BitmapFontCache> cache = s.font->newFontCache();
    GlyphLayout &layout = cache->setText(s.text, LEFT, TOP, TARGET_WIDTH, ALIGN_LEFT, true);
    if (!laidOutAsIntended(state, layout)) return;
    clearFrame();
    for (auto _ : state) {
        s.batch->begin();
        cache->draw(*s.batch);
        s.batch->end();
        glFinish();
    }
    if (!drewText(state, s.context)) return;
    state.SetItemsProcessed(state.iterations() * LENGTH);
}

// Each frame lays the text out, builds its quads and draws them, through the font's own cache.
void BM_LayoutAndDraw(benchmark::State &state) {
    Scene &s = scene();
    const GlyphLayout *layout = nullptr;
    clearFrame();
    for (auto _ : state) {
        s.batch->begin();
        layout = &s.font->draw(*s.batch, s.text, LEFT, TOP, TARGET_WIDTH, ALIGN_LEFT, true);
        s.batch->end();
        glFinish();
    }
    if (!laidOutAsIntended(state, *layout) || !drewText(state, s.context)) return;
    state.SetItemsProcessed(state.iterations() * LENGTH);
}

} // namespace

BENCHMARK(BM_GlyphLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlyphLookupVirtual)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutAndDraw)->Unit(benchmark::kMicrosecond);
