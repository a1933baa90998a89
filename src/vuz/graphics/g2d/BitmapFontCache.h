#pragma once
// Laid-out text of one font kept as ready quads, one vertex array per font page, so static text draws each
// frame with one batch call per page; the quads can be moved, recoloured, tinted and faded in place.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Batch;
class BitmapFont;
class GlyphLayout;

class BitmapFontCache : public Object {
public:
    // Construction: integer positions as the font's, or as given. An argument error "The specified font must
    // contain at least one texture page." for a font without pages.
    explicit BitmapFontCache(BitmapFont &font);
    BitmapFontCache(BitmapFont &font, bool integer);
    ~BitmapFontCache() override;

    // Moving and recolouring the cached quads.
    void setPosition(float x, float y) { translate(x - x_, y - y_); }
    void translate(float xAmount, float yAmount);
    // Tints every glyph's own colour; nothing happens when the tint is unchanged.
    void tint(const Color &tint);
    void setAlphas(float alpha);
    void setColors(float color);
    void setColors(const Color &tint) { setColors(tint.toFloatBits()); }
    void setColors(float r, float g, float b, float a);
    // Recolours glyphs start to end - 1, in adding order.
    void setColors(const Color &tint, int32_t start, int32_t end) { setColors(tint.toFloatBits(), start, end); }
    void setColors(float color, int32_t start, int32_t end);
    // The colour of text added from now on.
    Color &getColor() { return color_; }
    void setColor(const Color &color) { color_.set(color); }
    void setColor(float r, float g, float b, float a) { color_.set(r, g, b, a); }

    // Drawing: every page; glyphs start to end - 1; or with the cache colour faded by alpha.
    void draw(Batch &batch);
    void draw(Batch &batch, int32_t start, int32_t end);
    void draw(Batch &batch, float alphaModulation);

    // Content: clear, then add; adding lays text out in a pooled layout with the cache colour, or takes a
    // caller's layout (which must stay unchanged while cached), with the top of the capitals at y.
    void clear();
    GlyphLayout &setText(std::u16string_view str, float x, float y);
    GlyphLayout &setText(std::u16string_view str, float x, float y, float targetWidth, int32_t halign, bool wrap);
    GlyphLayout &setText(std::u16string_view str, float x, float y, int32_t start, int32_t end, float targetWidth,
                         int32_t halign, bool wrap);
    GlyphLayout &setText(std::u16string_view str, float x, float y, int32_t start, int32_t end, float targetWidth,
                         int32_t halign, bool wrap, const std::optional<std::u16string> &truncate);
    void setText(const Ref<GlyphLayout> &layout, float x, float y);
    GlyphLayout &addText(std::u16string_view str, float x, float y);
    GlyphLayout &addText(std::u16string_view str, float x, float y, float targetWidth, int32_t halign, bool wrap);
    GlyphLayout &addText(std::u16string_view str, float x, float y, int32_t start, int32_t end, float targetWidth,
                         int32_t halign, bool wrap);
    GlyphLayout &addText(std::u16string_view str, float x, float y, int32_t start, int32_t end, float targetWidth,
                         int32_t halign, bool wrap, const std::optional<std::u16string> &truncate);
    void addText(const Ref<GlyphLayout> &layout, float x, float y);

    // Queries.
    float getX() const { return x_; }
    float getY() const { return y_; }
    BitmapFont &getFont() const { return font_; }
    void setUseIntegerPositions(bool use) { integer_ = use; }
    bool usesIntegerPositions() const { return integer_; }
    const std::vector<float> &getVertices() const { return getVertices(0); }
    const std::vector<float> &getVertices(int32_t page) const;
    int32_t getVertexCount(int32_t page) const;
    const Array<Ref<GlyphLayout>> &getLayouts() const { return layouts_; }

private:
    void addToCache(const Ref<GlyphLayout> &layout, float x, float y);
    void addGlyph(const void *glyph, float x, float y, float color);
    void requireGlyphs(const GlyphLayout &layout);
    void requirePageGlyphs(int32_t page, int32_t glyphCount);
    void setPageCount(int32_t pageCount);
    int32_t pageCount() const { return static_cast<int32_t>(pageVertices_.size()); }

    BitmapFont &font_;
    bool integer_;
    Array<Ref<GlyphLayout>> layouts_;
    Array<Ref<GlyphLayout>> pooledLayouts_;
    int32_t glyphCount_ = 0;
    float x_ = 0, y_ = 0;
    Color color_{1, 1, 1, 1};
    float currentTint_;
    std::vector<std::vector<float>> pageVertices_;
    std::vector<int32_t> idx_;
    // Per page, the cache-wide index of each quad; only for fonts of several pages.
    std::vector<std::vector<int32_t>> pageGlyphIndices_;
    bool hasGlyphIndices_ = false;
    std::vector<int32_t> tempGlyphCount_;
};

} // namespace vuz
