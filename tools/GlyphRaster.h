#pragma once
// Internal to the font and asset generators: rasterising one glyph of a TrueType font with stb_truetype and
// shelf-packing glyphs onto a page, the same way for both.

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace glyphs {

struct Glyph {
    int code = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    std::vector<unsigned char> coverage;
};

inline int roundToInt(float value) {
    return static_cast<int>(std::floor(value + 0.5f));
}

// The glyph of `code` at `scale`, its top `base` pixels below the line's top; a glyph without pixels (a
// blank) gets no size and sits on the base line.
inline Glyph rasterise(const stbtt_fontinfo &font, int code, float scale, int base) {
    Glyph glyph;
    glyph.code = code;
    int advance, bearing;
    stbtt_GetCodepointHMetrics(&font, code, &advance, &bearing);
    glyph.xadvance = roundToInt(advance * scale);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&font, code, scale, scale, &x0, &y0, &x1, &y1);
    glyph.width = std::max(0, x1 - x0);
    glyph.height = std::max(0, y1 - y0);
    glyph.xoffset = x0;
    glyph.yoffset = base + y0;
    if (glyph.width > 0 && glyph.height > 0) {
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
        stbtt_MakeCodepointBitmap(&font, glyph.coverage.data(), glyph.width, glyph.height, glyph.width, scale, scale,
                                  code);
    } else {
        glyph.width = glyph.height = 0;
        glyph.yoffset = base;
    }
    return glyph;
}

// Shelf packing in the given order: deterministic, and compact enough for a few hundred small glyphs. Returns
// the page height, the smallest power of two from 16 that holds them.
inline int pack(std::vector<Glyph> &glyphs, int pageWidth, int spacing) {
    int penX = spacing, penY = spacing, shelf = 0;
    for (Glyph &glyph : glyphs) {
        if (glyph.width == 0) continue;
        if (penX + glyph.width + spacing > pageWidth) {
            penX = spacing;
            penY += shelf + spacing;
            shelf = 0;
        }
        glyph.x = penX;
        glyph.y = penY;
        penX += glyph.width + spacing;
        shelf = std::max(shelf, glyph.height);
    }
    int pageHeight = 16;
    while (pageHeight < penY + shelf + spacing)
        pageHeight *= 2;
    return pageHeight;
}

} // namespace glyphs
