#pragma once
// A bitmap font: glyph metrics read from a text font file plus one texture region per page image; it draws
// text through its own font cache. BitmapFontData holds the metrics and glyphs and reads the file without GL.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vuz/utils/Array.h"
#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Batch;
class BitmapFontCache;
class Color;
class FileHandle;
class FloatArray;
class GlyphLayout;
class TextureRegion;

class BitmapFont : public Object, public Disposable {
public:
    class Glyph;
    class BitmapFontData;

    // Glyphs and kerning amounts are kept in pages of PAGE_SIZE codes: page = code / 512, slot = code % 512.
    static constexpr int32_t LOG2_PAGE_SIZE = 9;
    static constexpr int32_t PAGE_SIZE = 1 << LOG2_PAGE_SIZE;
    static constexpr int32_t PAGES = 0x10000 / PAGE_SIZE;

    // One glyph of a font: where its picture lies on its page and how it moves the pen.
    class Glyph : public Object {
    public:
        int32_t id = 0;
        int32_t srcX = 0, srcY = 0;
        int32_t width = 0, height = 0;
        float u = 0, v = 0, u2 = 0, v2 = 0;
        int32_t xoffset = 0, yoffset = 0;
        int32_t xadvance = 0;
        // Extra advance by following character, in pages made on first use; empty until a kerning is set.
        std::vector<std::vector<int8_t>> kerning;
        bool fixedWidth = false;
        int32_t page = 0;

        // The stored amount (kept as a signed byte), or 0.
        int32_t getKerning(char16_t ch) const;
        // Keeps only the low eight bits of the amount. An index error for a character outside 0..65535.
        void setKerning(int32_t ch, int32_t value);
        // The glyph's character.
        std::string toString() const override;
    };

    // The metrics and glyphs of a font, read from a text font file; no GL involved.
    class BitmapFontData : public Object {
    public:
        std::string name;
        // One image path per page; none until read.
        std::optional<std::vector<std::string>> imagePaths;
        Ref<FileHandle> fontFile;
        bool flipped = false;
        float padTop = 0, padRight = 0, padBottom = 0, padLeft = 0;
        float lineHeight = 0;
        float capHeight = 1;
        float ascent = 0;
        float descent = 0;
        float down = 0;
        float blankLineScale = 1;
        float scaleX = 1, scaleY = 1;
        bool markupEnabled = false;
        float cursorX = 0;
        // PAGES pages, each empty until a glyph of its code range is stored.
        std::vector<std::vector<Ref<Glyph>>> glyphs;
        Ref<Glyph> missingGlyph;
        float spaceXadvance = 0;
        float xHeight = 1;
        std::vector<char16_t> breakChars;
        std::vector<char16_t> xChars = {u'x', u'e', u'a', u'o', u'n', u's', u'r', u'c', u'u', u'm', u'v', u'w', u'z'};
        std::vector<char16_t> capChars = {u'M', u'N', u'B', u'D', u'C', u'E', u'F', u'K', u'A', u'G', u'H', u'I', u'J',
                                          u'L', u'O', u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z'};

        // Construction: empty, for fonts built in code; or read from a font file.
        BitmapFontData();
        BitmapFontData(const Ref<FileHandle> &fontFile, bool flip);

        // Reads the font file. "Already loaded." (state error) when image paths are set; every failure while
        // reading is raised as "Error loading font file: " + path with the failure as its cause.
        virtual void load(const Ref<FileHandle> &fontFile, bool flip);
        // Fills the glyph's texture coordinates from the region of its page.
        virtual void setGlyphRegion(Glyph &glyph, const TextureRegion &region);
        virtual void setLineHeight(float height);
        // Stores the glyph under a code 0..65535 (an index error otherwise).
        virtual void setGlyph(int32_t ch, const Ref<Glyph> &glyph);
        // The first glyph in code order with a picture; "No glyphs found." when there is none.
        virtual Ref<Glyph> getFirstGlyph() const;
        virtual bool hasGlyph(char16_t ch) const;
        virtual Ref<Glyph> getGlyph(char16_t ch) const;
        // Appends the glyphs of text[start, end) and their advances to a run's two arrays, continuing after
        // lastGlyph (none at the start of a line). The array points at glyphs this data owns.
        virtual void getGlyphs(Array<const Glyph *> &glyphs, FloatArray &xAdvances, std::u16string_view text,
                               int32_t start, int32_t end, const Glyph *lastGlyph) const;
        // Where a line may break when glyph index - 1 is the first that does not fit; 0 for nowhere.
        virtual int32_t getWrapIndex(const Array<const Glyph *> &glyphs, int32_t index) const;
        virtual bool isBreakChar(char16_t ch) const;
        virtual bool isWhitespace(char16_t ch) const;
        virtual std::string getImagePath(int32_t index) const;
        virtual const std::vector<std::string> &getImagePaths() const;
        virtual Ref<FileHandle> getFontFile() const { return fontFile; }
        // Scales the metrics in place; "scaleX cannot be 0." / "scaleY cannot be 0." for a zero scale.
        virtual void setScale(float scaleX, float scaleY);
        virtual void setScale(float scaleXY) { setScale(scaleXY, scaleXY); }
        virtual void scale(float amount) { setScale(scaleX + amount, scaleY + amount); }

        std::string toString() const override;

    private:
        void parse(const Ref<FileHandle> &fontFile, bool flip);
    };

    // Construction. Without a file: the built-in font (the class-path files "vuz/utils/default-15.fnt" and
    // "vuz/utils/default-15.png"). With regions the font does not own their textures.
    BitmapFont();
    explicit BitmapFont(bool flip);
    explicit BitmapFont(const Ref<FileHandle> &fontFile);
    BitmapFont(const Ref<FileHandle> &fontFile, bool flip);
    BitmapFont(const Ref<FileHandle> &fontFile, const Ref<TextureRegion> &region);
    BitmapFont(const Ref<FileHandle> &fontFile, const Ref<TextureRegion> &region, bool flip);
    BitmapFont(const Ref<FileHandle> &fontFile, const Ref<FileHandle> &imageFile, bool flip);
    BitmapFont(const Ref<FileHandle> &fontFile, const Ref<FileHandle> &imageFile, bool flip, bool integer);
    BitmapFont(const Ref<BitmapFontData> &data, const Ref<TextureRegion> &region, bool integer);
    BitmapFont(const Ref<BitmapFontData> &data, const Ref<Array<Ref<TextureRegion>>> &pageRegions, bool integer);
    ~BitmapFont() override;

    // Drawing: clears the font's cache, adds the text, draws it; the layout stays valid until the next draw.
    virtual GlyphLayout &draw(Batch &batch, std::u16string_view str, float x, float y);
    virtual GlyphLayout &draw(Batch &batch, std::u16string_view str, float x, float y, float targetWidth,
                              int32_t halign, bool wrap);
    virtual GlyphLayout &draw(Batch &batch, std::u16string_view str, float x, float y, int32_t start, int32_t end,
                              float targetWidth, int32_t halign, bool wrap);
    virtual GlyphLayout &draw(Batch &batch, std::u16string_view str, float x, float y, int32_t start, int32_t end,
                              float targetWidth, int32_t halign, bool wrap,
                              const std::optional<std::u16string> &truncate);
    virtual void draw(Batch &batch, const Ref<GlyphLayout> &layout, float x, float y);

    // Colour of text added from now on (the cache's own colour object).
    virtual Color &getColor();
    virtual void setColor(const Color &color);
    virtual void setColor(float r, float g, float b, float a);

    // Queries of the data's metrics and the page regions.
    virtual float getScaleX() const;
    virtual float getScaleY() const;
    virtual Ref<TextureRegion> getRegion() const;
    virtual const Ref<Array<Ref<TextureRegion>>> &getRegions() const { return regions_; }
    virtual Ref<TextureRegion> getRegion(int32_t index) const;
    virtual float getLineHeight() const;
    virtual float getSpaceXadvance() const;
    virtual float getXHeight() const;
    virtual float getCapHeight() const;
    virtual float getAscent() const;
    virtual float getDescent() const;
    virtual bool isFlipped() const { return flipped_; }

    // Disposes the page textures when the font made them.
    void dispose() override;
    // Gives the glyphs of the characters the widest advance of them, centring the narrower ones.
    virtual void setFixedWidthGlyphs(std::u16string_view glyphs);
    virtual void setUseIntegerPositions(bool integer);
    virtual bool usesIntegerPositions() const { return integer_; }
    virtual BitmapFontCache &getCache() { return *cache_; }
    BitmapFontData &getData() const { return *data_; }
    virtual bool ownsTexture() const { return ownsTexture_; }
    virtual void setOwnsTexture(bool ownsTexture) { ownsTexture_ = ownsTexture; }
    virtual Ref<BitmapFontCache> newFontCache();

    std::string toString() const override;

    // The first index at or after start holding the character, or the text's length.
    static int32_t indexOf(std::u16string_view text, char16_t ch, int32_t start);

protected:
    // Ties every glyph to the region of its page.
    virtual void load(BitmapFontData &data);

private:
    void build(const Ref<BitmapFontData> &data, const Ref<Array<Ref<TextureRegion>>> &pageRegions, bool integer);

    Ref<BitmapFontData> data_;
    Ref<Array<Ref<TextureRegion>>> regions_;
    Ref<BitmapFontCache> cache_;
    bool flipped_ = false;
    bool integer_ = false;
    bool ownsTexture_ = false;
    bool disposed_ = false;
};

} // namespace vuz
