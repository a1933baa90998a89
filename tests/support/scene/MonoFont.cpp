/*
 * Builds the font's data in code, one glyph per character with the same metrics, then wraps it
 * around the caller's page texture.
 */
#include "support/scene/MonoFont.h"

#include <string>

#include "vuz/graphics/g2d/TextureRegion.h"

namespace vuz::test {

Ref<BitmapFont> monoFont(const Ref<Texture> &page, bool withBullet) {
    Ref<BitmapFont::BitmapFontData> data = make<BitmapFont::BitmapFontData>();
    std::u16string chars;
    // Covers codes 32 to 126, so the control characters and 127 stay out.
    for (char16_t ch = 32; ch < 127; ch++)
        if (ch != u'~' && ch != u'|') chars += ch;
    if (withBullet) chars += char16_t(149);
    for (char16_t ch : chars) {
        Ref<BitmapFont::Glyph> glyph = make<BitmapFont::Glyph>();
        glyph->id = ch;
        // A space has no box to draw but still advances 6 like the rest.
        glyph->width = ch == u' ' ? 0 : 5;
        glyph->height = ch == u' ' ? 0 : 7;
        // With height 7, the box spans -7 to 0, matching the cap height.
        glyph->yoffset = -7;
        glyph->xadvance = 6;
        data->setGlyph(ch, glyph);
    }
    data->lineHeight = 10;
    data->capHeight = 7;
    data->ascent = 0;
    data->descent = -2;
    // The line height negated, as each new line moves down where y points up.
    data->down = -10;
    data->spaceXadvance = 6;
    Ref<BitmapFont> font = make<BitmapFont>(data, make<TextureRegion>(page), false);
    font->setFixedWidthGlyphs(chars);
    return font;
}

} // namespace vuz::test
