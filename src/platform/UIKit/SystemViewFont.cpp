/*
 * Measures UTF-8 text and blends it into an ARGB pixel buffer, using stb_truetype. The constructor
 * opens the font files it can find as a list of faces, and glyph takes each character from the
 * first face that has it, draws its coverage once and caches it. width and draw advance by the
 * same cached amounts, so measured text fits as drawn. Measuring also fills the cache, without a
 * lock, so even const calls belong on one thread.
 */
#include "platform/UIKit/SystemViewFont.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/UIKit/UTF16.h"

namespace platform {

namespace {

// The font files' bytes, read once; stb_truetype reads them in place for as long as the process runs.
const std::vector<unsigned char> &fontFile(const std::string &path) {
    static std::map<std::string, std::vector<unsigned char>> files;
    auto found = files.find(path);
    if (found != files.end()) return found->second;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be read is stored as empty and not tried again. Map entries do not move,
    // so the references and the fonts reading these bytes stay valid as more files are added.
    return files.emplace(path, std::move(bytes)).first->second;
}

} // namespace

// info points into the bytes kept by fontFile; scale turns font units into pixels.
struct SystemViewFont::Face {
    stbtt_fontinfo info{};
    float scale = 0;
};

// One drawn character. left and top lead from the pen on the baseline to the bitmap's corner, so
// top is negative for what rises above it. coverage holds width * height bytes, 0 for empty to 255
// for full.
struct SystemViewFont::Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> coverage;
};

SystemViewFont::SystemViewFont(bool bold, float pixelHeight) {
    // In order of preference: the first face that loads also sets the ascent and the line height.
    const char *paths[] = {bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/opentype/unifont/unifont.otf"};
    for (const char *path : paths) {
        const std::vector<unsigned char> &bytes = fontFile(path);
        if (bytes.empty()) continue;
        auto face = std::make_unique<Face>();
        int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, bytes.data(), offset)) continue;
        face->scale = stbtt_ScaleForPixelHeight(&face->info, pixelHeight);
        faces_.push_back(std::move(face));
    }
    if (faces_.empty()) {
        // Static, so the message comes once however many fonts are made. Ascent and line height
        // keep their initial values.
        static bool told = false;
        if (!told) std::fprintf(stderr, "No desktop font (fonts-dejavu-core); the system views show no text\n");
        told = true;
        return;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&faces_[0]->info, &ascent, &descent, &gap);
    ascent_ = static_cast<int>(std::lround(ascent * faces_[0]->scale));
    // The descent is negative below the baseline, so subtracting it adds. With ascent 1900,
    // descent -500 and no gap at 17 pixels, the scale is 17 / 2400, the ascent 13 and the line
    // height 17.
    lineHeight_ = static_cast<int>(std::lround((ascent - descent + gap) * faces_[0]->scale));
}

SystemViewFont::~SystemViewFont() = default;

bool SystemViewFont::available() const {
    return !faces_.empty();
}

const SystemViewFont::Glyph &SystemViewFont::glyph(char32_t code) const {
    auto found = cache_.find(code);
    if (found != cache_.end()) return *found->second;
    auto glyph = std::make_unique<Glyph>();
    // Without a face the empty glyph is cached, with no advance and no coverage: text then
    // measures 0 and draws nothing.
    if (!faces_.empty()) {
        // The first face that has the character; a character none has shows the first face's box.
        const Face *used = faces_[0].get();
        int index = 0;
        for (const auto &face : faces_) {
            index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(code));
            // Index 0 means the face lacks the character. If all lack it, index ends as 0, which
            // is the missing-character box.
            if (index == 0) continue;
            used = face.get();
            break;
        }
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&used->info, index, &advance, &bearing);
        glyph->advance = static_cast<int>(std::lround(advance * used->scale));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&used->info, index, used->scale, used->scale, &x0, &y0, &x1, &y1);
        glyph->left = x0;
        glyph->top = y0;
        glyph->width = std::max(0, x1 - x0);
        glyph->height = std::max(0, y1 - y0);
        glyph->coverage.resize(static_cast<size_t>(glyph->width) * glyph->height);
        // A space has an advance but no bitmap.
        if (!glyph->coverage.empty())
            stbtt_MakeGlyphBitmap(&used->info, glyph->coverage.data(), glyph->width, glyph->height, glyph->width,
                                  used->scale, used->scale, index);
    }
    // The cache holds pointers, so a returned glyph stays where it is when more are added.
    return *cache_.emplace(code, std::move(glyph)).first->second;
}

int SystemViewFont::width(const std::string &utf8) const {
    int total = 0;
    for (char32_t code : utf::toCodePoints(utf8))
        total += glyph(code).advance;
    return total;
}

void SystemViewFont::draw(std::vector<uint32_t> &pixels, int stride, int x, int y, const std::string &utf8,
                          uint32_t rgb) const {
    if (stride <= 0) return;
    // y is the baseline. Pixels outside the buffer are skipped one by one, so text may start or
    // end beyond its edges.
    int rows = static_cast<int>(pixels.size() / static_cast<size_t>(stride));
    for (char32_t code : utf::toCodePoints(utf8)) {
        const Glyph &g = glyph(code);
        for (int row = 0; row < g.height; row++) {
            int py = y + g.top + row;
            if (py < 0 || py >= rows) continue;
            for (int column = 0; column < g.width; column++) {
                int px = x + g.left + column;
                if (px < 0 || px >= stride) continue;
                unsigned cover = g.coverage[static_cast<size_t>(row) * g.width + column];
                if (cover == 0) continue;
                uint32_t &to = pixels[static_cast<size_t>(py) * stride + px];
                uint32_t blended = 0xFF000000u;
                for (int shift = 0; shift <= 16; shift += 8) {
                    unsigned under = (to >> shift) & 0xFF, over = (rgb >> shift) & 0xFF;
                    // Adding 127 rounds to the nearest value. With 28 over 242 at coverage 128:
                    // (28 * 128 + 242 * 127 + 127) / 255 = 135. The result is opaque whatever
                    // alpha the colour had.
                    blended |= ((over * cover + under * (255 - cover) + 127) / 255) << shift;
                }
                to = blended;
            }
        }
        x += g.advance;
    }
}

} // namespace platform
