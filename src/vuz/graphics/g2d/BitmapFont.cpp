/*
 * Ties font data to the texture regions that hold its glyph images and draws text through a single
 * glyph cache. The constructors end in build(), which takes the given page regions or loads the
 * images named by the data, creates the cache and then has load() turn each glyph's pixel
 * rectangle into texture coordinates. Each draw call clears that cache, adds the text and draws it
 * to the batch. Colour lives in the cache and metrics and scale in the data, so the accessors only
 * forward. Whether dispose() frees the textures depends on who supplied the regions.
 */
#include "vuz/graphics/g2d/BitmapFont.h"

#include <algorithm>

#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/BitmapFontCache.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {

namespace {

Ref<FileHandle> classpathFile(const std::string &path) {
    return Vuz::files->classpath(path);
}

// A null region gives an empty array, which build() treats like no regions at all.
Ref<Array<Ref<TextureRegion>>> regionsOf(const Ref<TextureRegion> &region) {
    Ref<Array<Ref<TextureRegion>>> regions = make<Array<Ref<TextureRegion>>>();
    if (region) regions->add(region);
    return regions;
}

Ref<TextureRegion> regionOfImage(const Ref<FileHandle> &imageFile) {
    return make<TextureRegion>(make<Texture>(imageFile, false));
}

} // namespace

// Adds the region's position in its texture to the glyph's position in the page image. For atlas
// regions with stripped whitespace it first shifts the glyph rectangle and trims what falls
// outside. The glyph is changed in place, so its size and offsets afterwards describe only the
// part that can be drawn.
void BitmapFont::BitmapFontData::setGlyphRegion(Glyph &glyph, const TextureRegion &region) {
    const Texture &texture = *region.getTexture();
    float invTexWidth = 1.0f / static_cast<float>(texture.getWidth());
    float invTexHeight = 1.0f / static_cast<float>(texture.getHeight());

    float offsetX = 0, offsetY = 0;
    float u = region.u, v = region.v;
    float regionWidth = static_cast<float>(region.getRegionWidth());
    float regionHeight = static_cast<float>(region.getRegionHeight());
    if (const auto *atlasRegion = dynamic_cast<const TextureAtlas::AtlasRegion *>(&region)) {
        // Whitespace was stripped from the atlas region.
        offsetX = atlasRegion->offsetX;
        // Turns the atlas offset into the number of rows to take off srcY: original height 64,
        // packed height 50 and offsetY 4 give 10.
        offsetY = static_cast<float>(atlasRegion->originalHeight - atlasRegion->packedHeight) - atlasRegion->offsetY;
    }

    float x = static_cast<float>(glyph.srcX);
    float x2 = static_cast<float>(glyph.srcX) + static_cast<float>(glyph.width);
    float y = static_cast<float>(glyph.srcY);
    float y2 = static_cast<float>(glyph.srcY) + static_cast<float>(glyph.height);

    // Glyphs cut by the stripped whitespace lose the cut part; a size never goes below 0.
    if (offsetX > 0) {
        x -= offsetX;
        // The left part was stripped. With srcX 2, width 10 and offsetX 5, x becomes -3, so the
        // width drops to 7 and xoffset grows by 3, which keeps the remaining pixels where they
        // were.
        if (x < 0) {
            glyph.width = std::max(0, toInt(static_cast<float>(glyph.width) + x));
            glyph.xoffset = toInt(static_cast<float>(glyph.xoffset) - x);
            x = 0;
        }
        x2 -= offsetX;
        // A cut on the right only narrows the glyph; its left edge, and so xoffset, stays. With x2
        // at 104 in a region 100 wide, the width loses 4.
        if (x2 > regionWidth) {
            glyph.width = std::max(0, toInt(static_cast<float>(glyph.width) - (x2 - regionWidth)));
            x2 = regionWidth;
        }
    }
    if (offsetY > 0) {
        y -= offsetY;
        // A cut at the top changes the height alone, while a cut at the bottom also moves yoffset
        // by the rows lost.
        if (y < 0) {
            glyph.height = std::max(0, toInt(static_cast<float>(glyph.height) + y));
            y = 0;
        }
        y2 -= offsetY;
        if (y2 > regionHeight) {
            float amount = y2 - regionHeight;
            glyph.height = std::max(0, toInt(static_cast<float>(glyph.height) - amount));
            glyph.yoffset = toInt(static_cast<float>(glyph.yoffset) + amount);
            y2 = regionHeight;
        }
    }

    // Pixels are scaled by the whole texture's size, not the region's: u 0.25 and x 64 in a
    // texture 256 wide give 0.25 + 0.25 = 0.5.
    glyph.u = u + x * invTexWidth;
    glyph.u2 = u + x2 * invTexWidth;
    // Both branches compute the same two edges and differ in which one is v. Unflipped fonts store
    // the lower image edge in v and the upper one in v2.
    if (flipped) {
        glyph.v = v + y * invTexHeight;
        glyph.v2 = v + y2 * invTexHeight;
    } else {
        glyph.v2 = v + y * invTexHeight;
        glyph.v = v + y2 * invTexHeight;
    }
}

// BitmapFont

BitmapFont::BitmapFont() : BitmapFont(false) {}

BitmapFont::BitmapFont(bool flip)
    : BitmapFont(classpathFile("vuz/utils/default-15.fnt"), classpathFile("vuz/utils/default-15.png"), flip, true) {}

BitmapFont::BitmapFont(const Ref<FileHandle> &fontFile) : BitmapFont(fontFile, false) {}

BitmapFont::BitmapFont(const Ref<FileHandle> &fontFile, bool flip)
    : BitmapFont(make<BitmapFontData>(fontFile, flip), Ref<Array<Ref<TextureRegion>>>(), true) {}

BitmapFont::BitmapFont(const Ref<FileHandle> &fontFile, const Ref<TextureRegion> &region)
    : BitmapFont(fontFile, region, false) {}

BitmapFont::BitmapFont(const Ref<FileHandle> &fontFile, const Ref<TextureRegion> &region, bool flip)
    : BitmapFont(make<BitmapFontData>(fontFile, flip), region, true) {}

BitmapFont::BitmapFont(const Ref<FileHandle> &fontFile, const Ref<FileHandle> &imageFile, bool flip)
    : BitmapFont(fontFile, imageFile, flip, true) {}

// The ownership flag must be set after build(), which clears it whenever regions are passed in.
// Without this the texture made here would not be disposed with the font.
BitmapFont::BitmapFont(const Ref<FileHandle> &fontFile, const Ref<FileHandle> &imageFile, bool flip, bool integer) {
    Ref<BitmapFontData> data = make<BitmapFontData>(fontFile, flip);
    build(data, regionsOf(regionOfImage(imageFile)), integer);
    ownsTexture_ = true;
}

// A null region is passed on as a null array, so build() loads the pages from the data's image
// paths.
BitmapFont::BitmapFont(const Ref<BitmapFontData> &data, const Ref<TextureRegion> &region, bool integer)
    : BitmapFont(data, region ? regionsOf(region) : Ref<Array<Ref<TextureRegion>>>(), integer) {}

BitmapFont::BitmapFont(const Ref<BitmapFontData> &data, const Ref<Array<Ref<TextureRegion>>> &pageRegions,
                       bool integer) {
    build(data, pageRegions, integer);
}

BitmapFont::~BitmapFont() = default;

// Regions passed in remain the caller's to dispose, and the array itself is kept, not copied. An
// absent or empty array makes the font load and own one texture per image path; data without paths
// is then an ArgumentException.
void BitmapFont::build(const Ref<BitmapFontData> &data, const Ref<Array<Ref<TextureRegion>>> &pageRegions,
                       bool integer) {
    flipped_ = data->flipped;
    data_ = data;
    integer_ = integer;
    if (pageRegions && pageRegions->size > 0) {
        regions_ = pageRegions;
        ownsTexture_ = false;
    } else {
        if (!data->imagePaths)
            throw ArgumentException("If no regions are specified, the font data must have an images path.");
        regions_ = make<Array<Ref<TextureRegion>>>(static_cast<int32_t>(data->imagePaths->size()));
        // Regions are added in path order because a glyph's page number is used as the index into
        // this array. Paths are looked up with the font file's own file type, or as internal files
        // when the data has no font file.
        for (const std::string &path : *data->imagePaths) {
            Ref<FileHandle> file =
                data->fontFile ? Vuz::files->getFileHandle(path, data->fontFile->type()) : Vuz::files->internal(path);
            regions_->add(regionOfImage(file));
        }
        ownsTexture_ = true;
    }
    // The cache is built from this font and integer_, so the fields above have to be set before
    // it.
    cache_ = newFontCache();
    load(*data);
}

// Slots without a glyph are skipped. The missing glyph is kept in a field of its own, so it gets
// its region separately. The glyphs belong to the data, so fonts sharing one data object also
// share the coordinates written here.
void BitmapFont::load(BitmapFontData &data) {
    for (const std::vector<Ref<Glyph>> &page : data.glyphs)
        for (const Ref<Glyph> &glyph : page)
            if (glyph) data.setGlyphRegion(*glyph, *regions_->get(glyph->page));
    if (data.missingGlyph) data.setGlyphRegion(*data.missingGlyph, *regions_->get(data.missingGlyph->page));
}

// Clearing first keeps text from an earlier call out of this one. The returned layout comes from
// the cache, which the next draw call clears, so read it before then.
GlyphLayout &BitmapFont::draw(Batch &batch, std::u16string_view str, float x, float y) {
    cache_->clear();
    GlyphLayout &layout = cache_->addText(str, x, y);
    cache_->draw(batch);
    return layout;
}

GlyphLayout &BitmapFont::draw(Batch &batch, std::u16string_view str, float x, float y, float targetWidth,
                              int32_t halign, bool wrap) {
    cache_->clear();
    GlyphLayout &layout = cache_->addText(str, x, y, targetWidth, halign, wrap);
    cache_->draw(batch);
    return layout;
}

GlyphLayout &BitmapFont::draw(Batch &batch, std::u16string_view str, float x, float y, int32_t start, int32_t end,
                              float targetWidth, int32_t halign, bool wrap) {
    cache_->clear();
    GlyphLayout &layout = cache_->addText(str, x, y, start, end, targetWidth, halign, wrap);
    cache_->draw(batch);
    return layout;
}

GlyphLayout &BitmapFont::draw(Batch &batch, std::u16string_view str, float x, float y, int32_t start, int32_t end,
                              float targetWidth, int32_t halign, bool wrap,
                              const std::optional<std::u16string> &truncate) {
    cache_->clear();
    GlyphLayout &layout = cache_->addText(str, x, y, start, end, targetWidth, halign, wrap, truncate);
    cache_->draw(batch);
    return layout;
}

// Takes a layout the caller has already built, so there is none to return.
void BitmapFont::draw(Batch &batch, const Ref<GlyphLayout> &layout, float x, float y) {
    cache_->clear();
    cache_->addText(layout, x, y);
    cache_->draw(batch);
}

// Gives the cache's colour itself, so a change made through the reference is a change of the
// font's colour, as with setColor().
Color &BitmapFont::getColor() {
    return cache_->getColor();
}

void BitmapFont::setColor(const Color &color) {
    cache_->getColor().set(color);
}

void BitmapFont::setColor(float r, float g, float b, float a) {
    cache_->getColor().set(r, g, b, a);
}

// Read from the shared data, so a scale set there shows in each font built on it.
float BitmapFont::getScaleX() const {
    return data_->scaleX;
}

float BitmapFont::getScaleY() const {
    return data_->scaleY;
}

Ref<TextureRegion> BitmapFont::getRegion() const {
    return regions_->first();
}

Ref<TextureRegion> BitmapFont::getRegion(int32_t index) const {
    return regions_->get(index);
}

float BitmapFont::getLineHeight() const {
    return data_->lineHeight;
}

float BitmapFont::getSpaceXadvance() const {
    return data_->spaceXadvance;
}

float BitmapFont::getXHeight() const {
    return data_->xHeight;
}

float BitmapFont::getCapHeight() const {
    return data_->capHeight;
}

float BitmapFont::getAscent() const {
    return data_->ascent;
}

float BitmapFont::getDescent() const {
    return data_->descent;
}

// Does nothing for regions supplied by the caller. The flag makes a second call harmless, as the
// textures are disposed once.
void BitmapFont::dispose() {
    if (!ownsTexture_ || disposed_) return;
    disposed_ = true;
    for (int32_t i = 0; i < regions_->size; i++)
        regions_->items[static_cast<size_t>(i)]->getTexture()->dispose();
}

// Works in two passes, since the widest advance must be known before a glyph is changed. With
// advances 6 and 10, the narrower glyph moves right by (10 - 6) / 2 = 2 and both advance by 10.
// Characters without a glyph are skipped, and a repeated character is not shifted again because
// its advance already equals the maximum.
void BitmapFont::setFixedWidthGlyphs(std::u16string_view glyphs) {
    BitmapFontData &data = *data_;
    int32_t maxAdvance = 0;
    for (char16_t ch : glyphs) {
        Ref<Glyph> g = data.getGlyph(ch);
        if (g && g->xadvance > maxAdvance) maxAdvance = g->xadvance;
    }
    for (char16_t ch : glyphs) {
        Ref<Glyph> g = data.getGlyph(ch);
        if (!g) continue;
        g->xoffset = wrapAdd(g->xoffset, divide(wrapSub(maxAdvance, g->xadvance), 2));
        g->xadvance = maxAdvance;
        // Kerning stored on the glyph would make the spacing uneven again.
        g->kerning.clear();
        g->fixedWidth = true;
    }
}

// The field serves caches made later by newFontCache(); the existing cache took its own setting
// when it was built and has to be told separately.
void BitmapFont::setUseIntegerPositions(bool integer) {
    integer_ = integer;
    cache_->setUseIntegerPositions(integer);
}

Ref<BitmapFontCache> BitmapFont::newFontCache() {
    return make<BitmapFontCache>(*this, integer_);
}

std::string BitmapFont::toString() const {
    return data_->name.empty() ? Object::toString() : data_->name;
}

// Returns the text length, not -1, when the character is absent, so the result can serve directly
// as an end index. A negative start counts as 0, and a start past the end gives the length:
// searching "ab" for a newline returns 2.
int32_t BitmapFont::indexOf(std::u16string_view text, char16_t ch, int32_t start) {
    int32_t n = static_cast<int32_t>(text.size());
    for (int32_t i = std::max(0, start); i < n; i++)
        if (text[static_cast<size_t>(i)] == ch) return i;
    return n;
}

} // namespace vuz
