// Rasterises a TrueType font into the engine's built-in bitmap font: a text font file and one page image.
// It covers printable ASCII and Latin-1 and writes the font's kerning pairs; the output is committed, so the
// program only runs when the built-in font is to be remade. To regenerate, from the checkout's root:
//
//   cmake -S . -B build/tools -G Ninja && cmake --build build/tools --target default_font
//
// (The font comes from Debian's fonts-dejavu-core; its licence sits beside the output.)

#include <stb_image_write.h>
#include <stb_truetype.h>

#include "GlyphRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int PAGE_WIDTH = 256;
// Empty texels between glyphs, so that linear filtering never mixes two neighbours.
constexpr int SPACING = 1;

using glyphs::Glyph;
using glyphs::roundToInt;

std::vector<int> codes() {
    std::vector<int> result;
    for (int c = 32; c <= 126; c++)
        result.push_back(c);
    for (int c = 160; c <= 255; c++)
        result.push_back(c);
    return result;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::cerr << "usage: font_generator <font.ttf> <pixel height> <output path without extension>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::cerr << "cannot read font " << argv[1] << "\n";
        return 1;
    }
    const int size = std::stoi(argv[2]);
    const std::string output = argv[3];
    const std::string baseName = output.substr(output.find_last_of('/') + 1);
    const float scale = stbtt_ScaleForPixelHeight(&font, static_cast<float>(size));
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    const int base = roundToInt(ascent * scale);
    const int lineHeight = roundToInt((ascent - descent + lineGap) * scale);

    std::vector<Glyph> glyphs;
    for (int code : codes())
        if (stbtt_FindGlyphIndex(&font, code) != 0) glyphs.push_back(glyphs::rasterise(font, code, scale, base));
    const int pageHeight = glyphs::pack(glyphs, PAGE_WIDTH, SPACING);

    // White texels whose alpha is the coverage, so that the batch colour tints the text.
    std::vector<unsigned char> page(static_cast<size_t>(PAGE_WIDTH) * pageHeight * 4, 0);
    for (size_t i = 0; i < page.size(); i += 4)
        page[i] = page[i + 1] = page[i + 2] = 255;
    for (const Glyph &glyph : glyphs)
        for (int row = 0; row < glyph.height; row++)
            for (int column = 0; column < glyph.width; column++)
                page[(static_cast<size_t>(glyph.y + row) * PAGE_WIDTH + glyph.x + column) * 4 + 3] =
                    glyph.coverage[static_cast<size_t>(row) * glyph.width + column];
    if (!stbi_write_png((output + ".png").c_str(), PAGE_WIDTH, pageHeight, 4, page.data(), PAGE_WIDTH * 4)) {
        std::cerr << "cannot write " << output << ".png\n";
        return 1;
    }

    struct Kerning {
        int first, second, amount;
    };
    std::vector<Kerning> kernings;
    for (const Glyph &first : glyphs)
        for (const Glyph &second : glyphs) {
            int amount = roundToInt(stbtt_GetCodepointKernAdvance(&font, first.code, second.code) * scale);
            if (amount != 0) kernings.push_back({first.code, second.code, amount});
        }

    char name[256] = {0};
    int nameLength = 0;
    const char *familyName = stbtt_GetFontNameString(&font, &nameLength, STBTT_PLATFORM_ID_MAC, 0, 0, 1);
    for (int i = 0; familyName && i < nameLength && i < 255; i++)
        name[i] = familyName[i];

    std::ofstream fnt(output + ".fnt", std::ios::binary);
    fnt << "info face=\"" << name << "\" size=" << size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << SPACING
        << "," << SPACING << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << PAGE_WIDTH
        << " scaleH=" << pageHeight << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << baseName << ".png\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const Glyph &glyph : glyphs)
        fnt << "char id=" << glyph.code << " x=" << glyph.x << " y=" << glyph.y << " width=" << glyph.width
            << " height=" << glyph.height << " xoffset=" << glyph.xoffset << " yoffset=" << glyph.yoffset
            << " xadvance=" << glyph.xadvance << " page=0 chnl=0\n";
    fnt << "kernings count=" << kernings.size() << "\n";
    for (const Kerning &kerning : kernings)
        fnt << "kerning first=" << kerning.first << " second=" << kerning.second << " amount=" << kerning.amount
            << "\n";
    if (!fnt) {
        std::cerr << "cannot write " << output << ".fnt\n";
        return 1;
    }
    return 0;
}
