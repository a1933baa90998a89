#pragma once
// Text laid out in a font: lines of positioned glyphs (runs) with their colour changes, wrapped, truncated
// and aligned to a target width, and the size of the result. Reusable; its runs come from a shared pool.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/FloatArray.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/Pool.h"

namespace vuz {

class Color;

class GlyphLayout : public Object, public Pool::Poolable {
public:
    // One laid-out line: its glyphs and one advance entry more (entry 0 places the first glyph, entry i the
    // step to glyph i, the last entry the visible width of the last glyph). The glyphs belong to the font's data,
    // which the layout holds while it refers to them: a run only points at them, as counting a reference per
    // glyph would cost more than the layout itself.
    class GlyphRun : public Object, public Pool::Poolable {
    public:
        Array<const BitmapFont::Glyph *> glyphs;
        FloatArray xAdvances;
        float x = 0, y = 0, width = 0;

        // Appends the other run, replacing this run's last entry (the old last glyph's width) by its entries.
        void appendRun(const GlyphRun &run);
        void reset() override;
        std::string toString() const override;
    };

    // Colour changes as (glyph index, ABGR8888 colour) pairs; the first pair is always at glyph 0.
    Array<Ref<GlyphRun>> runs{1};
    IntArray colors{2};
    int32_t glyphCount = 0;
    float width = 0, height = 0;

    // Construction: empty, or laid out as by the matching setText.
    GlyphLayout() = default;
    GlyphLayout(BitmapFont &font, std::u16string_view str) { setText(font, str); }
    GlyphLayout(BitmapFont &font, std::u16string_view str, const Color &color, float targetWidth, int32_t halign,
                bool wrap) {
        setText(font, str, color, targetWidth, halign, wrap);
    }
    GlyphLayout(BitmapFont &font, std::u16string_view str, int32_t start, int32_t end, const Color &color,
                float targetWidth, int32_t halign, bool wrap, const std::optional<std::u16string> &truncate) {
        setText(font, str, start, end, color, targetWidth, halign, wrap, truncate);
    }

    // Lays the text out anew: the whole text in the font's colour, left aligned, unwrapped; or with a colour,
    // target width, alignment (8 left, 1 centre, else right) and wrapping; or text[start, end) with an
    // optional truncation text that ends the first line that does not fit.
    void setText(BitmapFont &font, std::u16string_view str) {
        setText(font, str, 0, static_cast<int32_t>(str.size()), font.getColor(), 0, 8, false, std::nullopt);
    }
    void setText(BitmapFont &font, std::u16string_view str, const Color &color, float targetWidth, int32_t halign,
                 bool wrap) {
        setText(font, str, 0, static_cast<int32_t>(str.size()), color, targetWidth, halign, wrap, std::nullopt);
    }
    void setText(BitmapFont &font, std::u16string_view str, int32_t start, int32_t end, const Color &color,
                 float targetWidth, int32_t halign, bool wrap, const std::optional<std::u16string> &truncate) {
        setText(font.getData(), str, start, end, color, targetWidth, halign, wrap, truncate);
    }
    // The same from the font's data alone; the font's forms forward here.
    void setText(const BitmapFont::BitmapFontData &fontData, std::u16string_view str, int32_t start, int32_t end,
                 const Color &color, float targetWidth, int32_t halign, bool wrap,
                 const std::optional<std::u16string> &truncate);
    // Returns the runs to the pool and empties the layout.
    void reset() override;

    std::string toString() const override;

private:
    // Fits lineRun into the target width, wrapping or truncating it; false when truncated (layout ends).
    bool fitLine(const BitmapFont::BitmapFontData &fontData, Ref<GlyphRun> &lineRun, float targetWidth,
                 const std::optional<std::u16string> &truncate, float &y);
    Ref<GlyphRun> wrap(const BitmapFont::BitmapFontData &fontData, const Ref<GlyphRun> &first, int32_t wrapIndex);
    void truncate(const BitmapFont::BitmapFontData &fontData, GlyphRun &run, float targetWidth,
                  std::u16string_view truncate);
    // Moves the colour pairs over glyphs [from, from + count) that are no longer laid out.
    void dropGlyphColors(int32_t from, int32_t count);
    void calculateWidths(const BitmapFont::BitmapFontData &fontData);
    void alignRuns(float targetWidth, int32_t halign);

    // Parses a colour tag after a "[" at start: the characters consumed after the bracket, ESCAPED_BRACKET for
    // "[[", or NOT_A_TAG.
    static int32_t parseColorMarkup(std::u16string_view str, int32_t start, int32_t end);
    static constexpr int32_t NOT_A_TAG = -1, ESCAPED_BRACKET = -2;

    // The font data whose glyphs the runs point at, kept alive while they do (none for data not held by a
    // reference, whose owner keeps it alive instead).
    Ref<const Object> glyphOwner_;
};

} // namespace vuz
