/*
 * Turns laid-out text into textured quads and keeps them, 20 floats to a quad, in one vertex array
 * per font page. Adding text goes from a string to a pooled GlyphLayout, or takes a caller's
 * layout, then addToCache makes room and addGlyph writes each quad. idx_ holds how many floats of
 * each array are live, and the recolouring, moving and drawing methods stop there, since the
 * arrays may be longer. With several pages, pageGlyphIndices_ also records where each quad stands
 * in the whole text, so ranges can be found on each page. The layouts stay listed because tint
 * reads the original colours from them, and clear must run before the arrays are filled with new
 * text.
 */
#include "vuz/graphics/g2d/BitmapFontCache.h"

#include <algorithm>

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Pool.h"

namespace vuz {

namespace {

using Glyph = BitmapFont::Glyph;

// The layouts the caches lay text out in (main thread only).
class GlyphLayoutPool : public Pool {
public:
    GlyphLayoutPool() : Pool(16, 100) {}
    Ref<Object> newObject() override { return make<GlyphLayout>(); }
};

// Built on the first call and then shared by every cache, so a layout freed by one cache may be
// handed to another.
Pool &layoutPool() {
    static Ref<GlyphLayoutPool> pool = make<GlyphLayoutPool>();
    return *pool;
}

// One shared scratch colour. tint overwrites it for each colour entry, so its value must not be
// relied on across calls.
Color &tempColor() {
    static Color color(1, 1, 1, 1);
    return color;
}

float roundToWhole(float value) {
    return static_cast<float>(MathUtils::roundHalfUp(value));
}

} // namespace

BitmapFontCache::BitmapFontCache(BitmapFont &font) : BitmapFontCache(font, font.usesIntegerPositions()) {}

BitmapFontCache::BitmapFontCache(BitmapFont &font, bool integer)
    : font_(font), integer_(integer), currentTint_(Color::WHITE_FLOAT_BITS) {
    int32_t pageCount = font.getRegions()->size;
    if (pageCount == 0) throw ArgumentException("The specified font must contain at least one texture page.");
    pageVertices_.resize(static_cast<size_t>(pageCount));
    idx_.resize(static_cast<size_t>(pageCount));
    // With a single page the quads lie in adding order, so quad n is glyph n and no index lists
    // are needed. With more pages that order is split up, and each page must remember which glyphs
    // it got.
    if (pageCount > 1) {
        pageGlyphIndices_.resize(static_cast<size_t>(pageCount));
        hasGlyphIndices_ = true;
    }
    tempGlyphCount_.resize(static_cast<size_t>(pageCount));
}

BitmapFontCache::~BitmapFontCache() = default;

void BitmapFontCache::translate(float xAmount, float yAmount) {
    if (xAmount == 0 && yAmount == 0) return;
    if (integer_) {
        xAmount = roundToWhole(xAmount);
        yAmount = roundToWhole(yAmount);
    }
    x_ += xAmount;
    y_ += yAmount;
    for (size_t page = 0; page < pageVertices_.size(); page++) {
        std::vector<float> &vertices = pageVertices_[page];
        // A vertex is five floats: x, y, colour, u, v. Stepping by 5 therefore touches one
        // position at a time.
        for (int32_t i = 0, n = idx_[page]; i < n; i += 5) {
            vertices[static_cast<size_t>(i)] += xAmount;
            vertices[static_cast<size_t>(i) + 1] += yAmount;
        }
    }
}

// Colours are worked out afresh from the layouts, not from the vertices, so successive tints do
// not multiply up. This relies on the layouts, their runs and glyphs being walked in the order in
// which their quads were added.
void BitmapFontCache::tint(const Color &tint) {
    float newTint = tint.toFloatBits();
    if (currentTint_ == newTint) return;
    currentTint_ = newTint;
    // Counts the quads passed so far on each page. It is reset once for all layouts, not for each,
    // because a later layout's quads follow the earlier ones in the same arrays.
    std::fill(tempGlyphCount_.begin(), tempGlyphCount_.end(), 0);
    for (int32_t l = 0; l < layouts_.size; l++) {
        const GlyphLayout &layout = *layouts_.items[static_cast<size_t>(l)];
        const IntArray &colors = layout.colors;
        // colors holds pairs of glyph index and packed colour, the index counted from the start of
        // the layout. With {0, A, 5, B}, glyph 0 takes A and the next change is set to 5; glyph 5
        // takes B, and the index becomes -1, which no glyph matches.
        int32_t colorsIndex = 0, nextColorGlyphIndex = 0, glyphIndex = 0;
        float lastColorFloatBits = 0;
        for (int32_t r = 0; r < layout.runs.size; r++) {
            const GlyphLayout::GlyphRun &run = *layout.runs.items[static_cast<size_t>(r)];
            for (int32_t g = 0; g < run.glyphs.size; g++) {
                if (glyphIndex++ == nextColorGlyphIndex) {
                    Color::abgr8888ToColor(tempColor(), colors.get(++colorsIndex));
                    lastColorFloatBits = tempColor().mul(tint).toFloatBits();
                    nextColorGlyphIndex = ++colorsIndex < colors.size ? colors.get(colorsIndex) : -1;
                }
                int32_t page = run.glyphs.items[static_cast<size_t>(g)]->page;
                // The colour is the third float of a vertex. The third quad on a page starts at
                // float 40, so its colours are at 42, 47, 52 and 57.
                int32_t offset = tempGlyphCount_[static_cast<size_t>(page)] * 20 + 2;
                tempGlyphCount_[static_cast<size_t>(page)]++;
                std::vector<float> &vertices = pageVertices_[static_cast<size_t>(page)];
                for (int32_t i = 0; i < 20; i += 5)
                    vertices[static_cast<size_t>(offset + i)] = lastColorFloatBits;
            }
        }
    }
}

// Replaces only the top byte of each packed colour and keeps the lower three, so glyphs of
// different colours stay different. An alpha of 0.5 gives 127 in that byte.
void BitmapFontCache::setAlphas(float alpha) {
    int32_t alphaBits = shl(toInt(254 * alpha), 24);
    float prev = 0, newColor = 0;
    for (size_t page = 0; page < pageVertices_.size(); page++) {
        std::vector<float> &vertices = pageVertices_[page];
        for (int32_t i = 2, n = idx_[page]; i < n; i += 5) {
            float c = vertices[static_cast<size_t>(i)];
            // Neighbouring vertices mostly share a colour, so the last conversion is reused. prev
            // is the colour before the change, newColor the one after. The first vertex of a page
            // is converted in any case: a colour equal to the initial prev of 0 would otherwise
            // get newColor before it had been worked out.
            if (c == prev && i != 2) {
                vertices[static_cast<size_t>(i)] = newColor;
            } else {
                prev = c;
                int32_t rgba = NumberUtils::floatToIntColor(c);
                rgba = (rgba & 0x00FFFFFF) | alphaBits;
                newColor = NumberUtils::intToFloatColor(rgba);
                vertices[static_cast<size_t>(i)] = newColor;
            }
        }
    }
}

// Overwrites the colour of every live vertex, so differences between glyphs, whether from the
// layout or a tint, are lost.
void BitmapFontCache::setColors(float color) {
    for (size_t page = 0; page < pageVertices_.size(); page++) {
        std::vector<float> &vertices = pageVertices_[page];
        for (int32_t i = 2, n = idx_[page]; i < n; i += 5)
            vertices[static_cast<size_t>(i)] = color;
    }
}

void BitmapFontCache::setColors(float r, float g, float b, float a) {
    // Packed with alpha in the top byte, then blue, green and red: opaque red becomes 0xFF0000FF.
    // The parts are joined without masking, so each component must lie in 0 to 1 to stay within
    // its byte.
    int32_t intBits =
        static_cast<int32_t>(static_cast<uint32_t>(toInt(255 * a)) << 24 | static_cast<uint32_t>(toInt(255 * b)) << 16 |
                             static_cast<uint32_t>(toInt(255 * g)) << 8 | static_cast<uint32_t>(toInt(255 * r)));
    setColors(NumberUtils::intToFloatColor(intBits));
}

void BitmapFontCache::setColors(float color, int32_t start, int32_t end) {
    if (!hasGlyphIndices_) {
        std::vector<float> &vertices = pageVertices_[0];
        // The 64-bit sums keep a very large end from overflowing before it is cut to the live
        // floats. For start 2 and end 4 the loop runs from 42 to below 80, which is the eight
        // vertices of quads 2 and 3. A negative start just skips ahead to the first quad.
        int64_t last = std::min<int64_t>(static_cast<int64_t>(end) * 20, idx_[0]);
        for (int64_t i = static_cast<int64_t>(start) * 20 + 2; i < last; i += 5)
            if (i >= 0) vertices[static_cast<size_t>(i)] = color;
        return;
    }
    for (size_t page = 0; page < pageVertices_.size(); page++) {
        std::vector<float> &vertices = pageVertices_[page];
        const std::vector<int32_t> &glyphIndices = pageGlyphIndices_[page];
        for (size_t j = 0; j < glyphIndices.size(); j++) {
            int32_t glyphIndex = glyphIndices[j];
            // Indices are pushed in rising order, so the first one at or past end finishes the
            // page. j is the quad's place on this page, while glyphIndex is its place in the whole
            // text.
            if (glyphIndex >= end) break;
            if (glyphIndex < start) continue;
            for (size_t off = 0; off < 20; off += 5)
                vertices[off + j * 20 + 2] = color;
        }
    }
}

void BitmapFontCache::draw(Batch &batch) {
    const Array<Ref<TextureRegion>> &regions = *font_.getRegions();
    // Page n of the vertices goes with region n of the font. Empty pages are skipped, so they cost
    // no batch call.
    for (size_t page = 0; page < pageVertices_.size(); page++)
        if (idx_[page] > 0) batch.draw(regions.items[page]->texture, pageVertices_[page], 0, idx_[page]);
}

void BitmapFontCache::draw(Batch &batch, int32_t start, int32_t end) {
    if (!hasGlyphIndices_) {
        // Only quads that exist are drawn, whatever the range.
        int32_t first = std::clamp(start, 0, idx_[0] / 20), last = std::clamp(end, first, idx_[0] / 20);
        // With five quads, start 3 and end 9 become first 3 and last 5, drawing 40 floats from
        // float 60. Clamping end to at least first makes a reversed range empty.
        if (last > first) batch.draw(font_.getRegion()->texture, pageVertices_[0], first * 20, (last - first) * 20);
        return;
    }
    const Array<Ref<TextureRegion>> &regions = *font_.getRegions();
    for (size_t page = 0; page < pageVertices_.size(); page++) {
        // Because indices rise within a page, the wanted quads are neighbours and one offset and
        // count describe them. For indices 0, 3, 4, 7 and the range 3 to 7, offset is 1 and count
        // 2.
        int32_t offset = -1, count = 0;
        const std::vector<int32_t> &glyphIndices = pageGlyphIndices_[page];
        for (size_t i = 0; i < glyphIndices.size(); i++) {
            int32_t glyphIndex = glyphIndices[i];
            if (glyphIndex >= end) break;
            if (offset == -1 && glyphIndex >= start) offset = static_cast<int32_t>(i);
            if (glyphIndex >= start) count++;
        }
        if (offset == -1 || count == 0) continue;
        batch.draw(regions.items[page]->texture, pageVertices_[page], offset * 20, count * 20);
    }
}

void BitmapFontCache::draw(Batch &batch, float alphaModulation) {
    if (alphaModulation == 1) {
        draw(batch);
        return;
    }
    // The old alpha is saved rather than divided back out, which a fade to 0 would make
    // impossible. Both passes write color_ to all quads, so after a call with a factor other than
    // 1 every glyph has the cache colour.
    float oldAlpha = color_.a;
    color_.a *= alphaModulation;
    setColors(color_);
    draw(batch);
    color_.a = oldAlpha;
    setColors(color_);
}

void BitmapFontCache::clear() {
    x_ = 0;
    y_ = 0;
    // Only layouts obtained here go back to the pool; a caller's layouts are merely dropped from
    // the list. References returned by the string versions of setText and addText must not be used
    // after this.
    layoutPool().freeAll(pooledLayouts_);
    pooledLayouts_.clear();
    layouts_.clear();
    for (size_t i = 0; i < idx_.size(); i++) {
        if (hasGlyphIndices_) pageGlyphIndices_[i].clear();
        // Setting the live count to 0 empties the page while its array keeps its size for the next
        // text.
        idx_[i] = 0;
    }
    glyphCount_ = 0;
}

void BitmapFontCache::requireGlyphs(const GlyphLayout &layout) {
    // Counted from the runs themselves, so the room always matches the quads that follow.
    std::fill(tempGlyphCount_.begin(), tempGlyphCount_.end(), 0);
    for (int32_t r = 0; r < layout.runs.size; r++) {
        const GlyphLayout::GlyphRun &run = *layout.runs.items[static_cast<size_t>(r)];
        for (int32_t g = 0; g < run.glyphs.size; g++) {
            int32_t page = run.glyphs.items[static_cast<size_t>(g)]->page;
            // Checked for the whole layout before any quad is written, since addGlyph uses the
            // page as an index without checking it.
            if (page < 0 || page >= pageCount())
                throw IndexException("Glyph page " + std::to_string(page) + " of a font with " +
                                     std::to_string(pageCount()) + " pages");
            tempGlyphCount_[static_cast<size_t>(page)]++;
        }
    }
    for (size_t page = 0; page < tempGlyphCount_.size(); page++)
        requirePageGlyphs(static_cast<int32_t>(page), tempGlyphCount_[page]);
}

void BitmapFontCache::requirePageGlyphs(int32_t page, int32_t glyphCount) {
    if (hasGlyphIndices_)
        pageGlyphIndices_[static_cast<size_t>(page)].reserve(pageGlyphIndices_[static_cast<size_t>(page)].size() +
                                                             static_cast<size_t>(glyphCount));
    std::vector<float> &vertices = pageVertices_[static_cast<size_t>(page)];
    // Room is needed for the live floats plus 20 for each new glyph: 40 live floats and three
    // glyphs need 100. The array only grows, and addGlyph depends on this having been done.
    size_t vertexCount = static_cast<size_t>(idx_[static_cast<size_t>(page)]) + static_cast<size_t>(glyphCount) * 20;
    if (vertices.size() < vertexCount) vertices.resize(vertexCount);
}

void BitmapFontCache::setPageCount(int32_t pageCount) {
    pageVertices_.resize(static_cast<size_t>(pageCount));
    idx_.resize(static_cast<size_t>(pageCount));
    pageGlyphIndices_.resize(static_cast<size_t>(pageCount));
    hasGlyphIndices_ = true;
    tempGlyphCount_.assign(static_cast<size_t>(pageCount), 0);
}

void BitmapFontCache::addToCache(const Ref<GlyphLayout> &added, float x, float y) {
    const GlyphLayout &layout = *added;
    int32_t runCount = layout.runs.size;
    if (runCount == 0) return;
    // The font may have gained pages since this cache was built. This comes before requireGlyphs,
    // which would reject a glyph on a page the cache does not know yet.
    if (pageCount() < font_.getRegions()->size) setPageCount(font_.getRegions()->size);
    layouts_.add(added);
    requireGlyphs(layout);

    const IntArray &colors = layout.colors;
    int32_t colorsIndex = 0, nextColorGlyphIndex = 0, glyphIndex = 0;
    float lastColorFloatBits = 0;
    for (int32_t r = 0; r < runCount; r++) {
        const GlyphLayout::GlyphRun &run = *layout.runs.items[static_cast<size_t>(r)];
        float gx = x + run.x, gy = y + run.y;
        for (int32_t g = 0; g < run.glyphs.size; g++) {
            if (glyphIndex++ == nextColorGlyphIndex) {
                lastColorFloatBits = NumberUtils::intToFloatColor(colors.get(++colorsIndex));
                nextColorGlyphIndex = ++colorsIndex < colors.size ? colors.get(colorsIndex) : -1;
            }
            // The advance is added before the glyph is placed, so the first entry is the first
            // glyph's own offset from the run's start. With gx at 110 and advances 0, 7, 8, the
            // glyphs stand at 110, 117 and 125.
            gx += run.xAdvances.items[static_cast<size_t>(g)];
            addGlyph(run.glyphs.items[static_cast<size_t>(g)], gx, gy, lastColorFloatBits);
        }
    }
    // The new quads carry their layout's own colours, untinted. Going back to white keeps tint
    // from skipping them when the previous tint is asked for again.
    currentTint_ = Color::WHITE_FLOAT_BITS;
}

// The pointer is untyped because the header only declares BitmapFont ahead, and a nested class
// such as Glyph cannot be named without the full definition.
void BitmapFontCache::addGlyph(const void *glyphPointer, float x, float y, float color) {
    const Glyph &glyph = *static_cast<const Glyph *>(glyphPointer);
    const BitmapFont::BitmapFontData &data = font_.getData();
    // The scale is read when the glyph is added, so changing it later leaves the cached quads as
    // they are.
    float scaleX = data.scaleX, scaleY = data.scaleY;
    x += static_cast<float>(glyph.xoffset) * scaleX;
    y += static_cast<float>(glyph.yoffset) * scaleY;
    float width = static_cast<float>(glyph.width) * scaleX, height = static_cast<float>(glyph.height) * scaleY;
    float u = glyph.u, u2 = glyph.u2, v = glyph.v, v2 = glyph.v2;
    if (integer_) {
        x = roundToWhole(x);
        y = roundToWhole(y);
        // The size is rounded on its own, after scaling, so both edges land on whole numbers: x
        // 10.4 and width 6.6 give edges at 10 and 17.
        width = roundToWhole(width);
        height = roundToWhole(height);
    }
    float x2 = x + width, y2 = y + height;

    size_t page = static_cast<size_t>(glyph.page);
    int32_t idx = idx_[page];
    idx_[page] += 20;
    if (hasGlyphIndices_) pageGlyphIndices_[page].push_back(glyphCount_++);

    float *vertices = pageVertices_[page].data() + idx;
    // The corners go round the quad: (x, y), (x, y2), (x2, y2), (x2, y), each with the matching
    // texture corner.
    const float quad[20] = {x, y, color, u, v, x, y2, color, u, v2, x2, y2, color, u2, v2, x2, y, color, u2, v};
    std::copy_n(quad, 20, vertices);
}

GlyphLayout &BitmapFontCache::setText(std::u16string_view str, float x, float y) {
    clear();
    return addText(str, x, y);
}

GlyphLayout &BitmapFontCache::setText(std::u16string_view str, float x, float y, float targetWidth, int32_t halign,
                                      bool wrap) {
    clear();
    return addText(str, x, y, targetWidth, halign, wrap);
}

GlyphLayout &BitmapFontCache::setText(std::u16string_view str, float x, float y, int32_t start, int32_t end,
                                      float targetWidth, int32_t halign, bool wrap) {
    clear();
    return addText(str, x, y, start, end, targetWidth, halign, wrap);
}

GlyphLayout &BitmapFontCache::setText(std::u16string_view str, float x, float y, int32_t start, int32_t end,
                                      float targetWidth, int32_t halign, bool wrap,
                                      const std::optional<std::u16string> &truncate) {
    clear();
    return addText(str, x, y, start, end, targetWidth, halign, wrap, truncate);
}

// The layout must not be one this cache laid out itself, since clear gives those back to the pool
// before it is added.
void BitmapFontCache::setText(const Ref<GlyphLayout> &layout, float x, float y) {
    clear();
    addText(layout, x, y);
}

GlyphLayout &BitmapFontCache::addText(std::u16string_view str, float x, float y) {
    return addText(str, x, y, 0, static_cast<int32_t>(str.size()), 0, 8, false, std::nullopt);
}

GlyphLayout &BitmapFontCache::addText(std::u16string_view str, float x, float y, float targetWidth, int32_t halign,
                                      bool wrap) {
    return addText(str, x, y, 0, static_cast<int32_t>(str.size()), targetWidth, halign, wrap, std::nullopt);
}

GlyphLayout &BitmapFontCache::addText(std::u16string_view str, float x, float y, int32_t start, int32_t end,
                                      float targetWidth, int32_t halign, bool wrap) {
    return addText(str, x, y, start, end, targetWidth, halign, wrap, std::nullopt);
}

GlyphLayout &BitmapFontCache::addText(std::u16string_view str, float x, float y, int32_t start, int32_t end,
                                      float targetWidth, int32_t halign, bool wrap,
                                      const std::optional<std::u16string> &truncate) {
    Ref<GlyphLayout> layout = layoutPool().obtain<GlyphLayout>();
    pooledLayouts_.add(layout);
    // color_ is taken at this moment, so a later setColor affects only text added after it.
    layout->setText(font_.getData(), str, start, end, color_, targetWidth, halign, wrap, truncate);
    addText(layout, x, y);
    return *layout;
}

void BitmapFontCache::addText(const Ref<GlyphLayout> &layout, float x, float y) {
    // Both ways of adding end here, so the ascent is applied exactly once. Earlier translations
    // are not applied to the new text: x and y are used as given, whatever getX and getY return.
    addToCache(layout, x, y + font_.getData().ascent);
}

const std::vector<float> &BitmapFontCache::getVertices(int32_t page) const {
    // A page outside the cache, negative ones included, raises std::out_of_range. The array may
    // hold stale floats past the live ones, so read it only up to getVertexCount.
    return pageVertices_.at(static_cast<size_t>(page));
}

int32_t BitmapFontCache::getVertexCount(int32_t page) const {
    // This counts floats, not vertices: one glyph adds 20.
    return idx_.at(static_cast<size_t>(page));
}

} // namespace vuz
