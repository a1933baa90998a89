// The font file reader and the glyph records of BitmapFont; kept apart from the font so that reading needs no GL.
#include "vuz/graphics/g2d/BitmapFont.h"

#include <algorithm>
#include <array>
#include <typeinfo>

#include "vuz/files/FileHandle.h"
#include "vuz/files/InFolder.h"
#include "vuz/utils/BufferedReader.h"
#include "vuz/utils/FloatArray.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

// The highest UTF-16 code unit. setGlyph and setKerning throw above it, while parse skips glyph
// and kerning lines that go beyond it, so one odd line does not stop a load.
constexpr int32_t MAX_CHAR = 0xFFFF;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The tokens of a glyph, kerning or metrics line: the line split at every run of blanks and "=".
class Tokens {
public:
    // Keeps a view, not a copy, so the line must stay unchanged while its tokens are being read.
    explicit Tokens(std::string_view line) : line_(line) {}

    bool hasMore() {
        skipDelimiters();
        return position_ < line_.size();
    }
    std::string_view next() {
        // Running out of tokens is an error, not an empty result, so a glyph line cut short makes
        // parse fail instead of leaving fields unset.
        if (!hasMore()) throw NoElementException("Missing value in line: " + std::string(line_));
        size_t start = position_;
        while (position_ < line_.size() && !isDelimiter(line_[position_]))
            position_++;
        return line_.substr(start, position_ - start);
    }
    // The integer after skipping one token (the key).
    int32_t nextInt() {
        // The key is passed over without a look at its name, so values are found by position
        // alone: "x=5" gives "x", which is dropped, then "5". The calls must follow the order of
        // the keys in the line.
        next();
        return parseInt(next());
    }
    float nextFloat() {
        next();
        return parseFloat(next());
    }

private:
    static bool isDelimiter(char c) { return c == ' ' || c == '='; }
    void skipDelimiters() {
        while (position_ < line_.size() && isDelimiter(line_[position_]))
            position_++;
    }

    std::string_view line_;
    size_t position_ = 0;
};

// Splits at single blanks or commas as a limited split does: at most limit parts, the last holding the rest.
std::vector<std::string_view> split(std::string_view text, char separator, size_t limit) {
    std::vector<std::string_view> parts;
    // Stops one short of the limit so that the rest stays whole: "1,2,3,4,5" with limit 4 gives
    // "1", "2", "3" and "4,5". Two separators in a row give an empty part, unlike in Tokens.
    while (parts.size() + 1 < limit) {
        size_t at = text.find(separator);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(0, at));
        text = text.substr(at + 1);
    }
    parts.push_back(text);
    return parts;
}

// The digits of the last "id=" that digits follow, if any.
std::optional<std::string_view> pageId(std::string_view line) {
    // Searches from the right and steps left past an "id=" without digits. The test for 0 ends the
    // search before at - 1 could wrap around to the largest size_t.
    for (size_t at = line.rfind("id="); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : line.rfind("id=", at - 1)) {
        size_t start = at + 3, end = start;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            end++;
        if (end > start) return line.substr(start, end - start);
    }
    return std::nullopt;
}

// The file name of the last "file=" that a name follows: after an optional quote, up to the next quote.
std::optional<std::string_view> pageFile(std::string_view line) {
    for (size_t at = line.rfind("file="); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : line.rfind("file=", at - 1)) {
        size_t start = at + 5;
        // The opening quote is optional. With quotes a name may hold blanks: file="a b.png" gives
        // a b.png. Without any later quote the name runs to the end of the line.
        if (start < line.size() && line[start] == '"') start++;
        size_t end = line.find('"', start);
        if (end == std::string_view::npos) end = line.size();
        if (end > start) return line.substr(start, end - start);
    }
    return std::nullopt;
}

std::optional<std::string> nextLine(BufferedReader &reader) {
    // The reader hands out UTF-16, while the parsing works on UTF-8 bytes. An empty optional means
    // the end of the file, which differs from an empty line.
    std::optional<std::u16string> line = reader.readLine();
    if (!line) return std::nullopt;
    return toUtf8(*line);
}

} // namespace

// Glyph

int32_t BitmapFont::Glyph::getKerning(char16_t ch) const {
    // The table has two levels, both filled on demand: a glyph without kerning has no pages, and a
    // page without pairs stays empty. Both cases mean a kerning of 0.
    if (kerning.empty()) return 0;
    const std::vector<int8_t> &page = kerning[ch >> LOG2_PAGE_SIZE];
    return page.empty() ? 0 : page[ch & (PAGE_SIZE - 1)];
}

// Records the kerning between this glyph and a following ch, replacing an earlier amount for the
// same pair. An entry is one signed byte, so amounts from -128 to 127 come back unchanged from
// getKerning.
void BitmapFont::Glyph::setKerning(int32_t ch, int32_t value) {
    if (ch < 0 || ch > MAX_CHAR) throw IndexException("Character out of range: " + toText(ch));
    if (kerning.empty()) kerning.resize(PAGES);
    std::vector<int8_t> &page = kerning[ch >> LOG2_PAGE_SIZE];
    if (page.empty()) page.resize(PAGE_SIZE);
    page[ch & (PAGE_SIZE - 1)] = static_cast<int8_t>(value & 0xFF);
}

std::string BitmapFont::Glyph::toString() const {
    return toUtf8(static_cast<char16_t>(id));
}

// BitmapFontData

BitmapFont::BitmapFontData::BitmapFontData() : glyphs(PAGES) {}

// The delegated constructor sizes the page table first; load needs it, since setGlyph and getGlyph
// index into glyphs without checking its size.
BitmapFont::BitmapFontData::BitmapFontData(const Ref<FileHandle> &fontFile, bool flip) : BitmapFontData() {
    this->fontFile = fontFile;
    flipped = flip;
    load(fontFile, flip);
}

void BitmapFont::BitmapFontData::load(const Ref<FileHandle> &fontFile, bool flip) {
    // imagePaths doubles as the mark of a loaded font. parse sets it once the page lines are read,
    // so a load that fails before that point can be tried again, and one that fails later cannot.
    if (imagePaths) throw StateException("Already loaded.");
    name = fontFile->nameWithoutExtension();
    parse(fontFile, flip);
}

// Reads the file in one forward pass: padding line, common line, page lines, glyphs, kernings and
// an optional metrics line. It then derives the font's measures from the glyphs. A failure inside
// the pass closes the reader and is rethrown with the file's name, with the cause nested; fields
// set up to then keep their values.
void BitmapFont::BitmapFontData::parse(const Ref<FileHandle> &fontFile, bool flip) {
    Ref<BufferedReader> reader = fontFile->lineReader(512);
    try {

        std::optional<std::string> line = nextLine(*reader);
        if (!line) throw VuzRuntimeException("File is empty.");
        size_t paddingAt = line->find("padding=");
        if (paddingAt == std::string::npos) throw VuzRuntimeException("Invalid padding.");
        std::string_view paddingText = std::string_view(*line).substr(paddingAt + 8);
        // The four numbers must be followed by a blank, so a line that ends right after them is
        // refused.
        size_t blank = paddingText.find(' ');
        if (blank == std::string_view::npos) throw VuzRuntimeException("Invalid padding.");
        std::vector<std::string_view> padding = split(paddingText.substr(0, blank), ',', 4);
        if (padding.size() != 4) throw VuzRuntimeException("Invalid padding.");
        // The order is top, right, bottom, left: "padding=1,2,3,4 " gives padTop 1, padRight 2,
        // padBottom 3 and padLeft 4.
        padTop = static_cast<float>(parseInt(padding[0]));
        padRight = static_cast<float>(parseInt(padding[1]));
        padBottom = static_cast<float>(parseInt(padding[2]));
        padLeft = static_cast<float>(parseInt(padding[3]));
        // Glyph heights in the file include the padding, so padY is taken off again when xHeight
        // and capHeight are derived.
        float padY = padTop + padBottom;

        // Reusing line ends the life of the views in padding, which is why the numbers were
        // converted before this point.
        line = nextLine(*reader);
        if (!line) throw VuzRuntimeException("Missing common header.");
        // Fields are taken by position: in "common lineHeight=32 base=26 scaleW=256 scaleH=256
        // pages=1" the parts 1, 2 and 5 are used. A doubled blank would shift them and fail the
        // checks below.
        std::vector<std::string_view> common = split(*line, ' ', 9);
        if (common.size() < 3) throw VuzRuntimeException("Invalid common header.");
        if (!startsWith(common[1], "lineHeight=")) throw VuzRuntimeException("Missing: lineHeight");
        lineHeight = static_cast<float>(parseInt(common[1].substr(11)));
        if (!startsWith(common[2], "base=")) throw VuzRuntimeException("Missing: base");
        float baseLine = static_cast<float>(parseInt(common[2].substr(5)));

        int32_t pageCount = 1;
        if (common.size() >= 6 && startsWith(common[5], "pages=")) {
            try {
                // A count of zero or less still means one page, so at least one page line is
                // expected.
                pageCount = std::max(1, parseInt(common[5].substr(6)));
            } catch (const NumberFormatException &) {
                // A page count that is no number means one page.
            }
        }

        // Grown as page lines are read: the count is only the file's claim, and a short file may claim billions.
        std::vector<std::string> paths;
        for (int32_t p = 0; p < pageCount; p++) {
            line = nextLine(*reader);
            if (!line) throw VuzRuntimeException("Missing additional page definitions.");
            // The id may be absent. If it is there, it must equal the position of the line,
            // because glyph->page is used as an index into these paths.
            if (std::optional<std::string_view> id = pageId(*line)) {
                int32_t pageID;
                try {
                    pageID = parseInt(*id);
                } catch (const NumberFormatException &) {
                    throw VuzRuntimeException("Invalid page id: " + std::string(*id), std::current_exception());
                }
                if (pageID != p)
                    throw VuzRuntimeException("Page IDs must be indices starting at 0: " + std::string(*id));
            }
            std::optional<std::string_view> file = pageFile(*line);
            if (!file) throw VuzRuntimeException("Missing: file");
            Ref<FileHandle> folder = folderOf(*fontFile);
            // The name comes from the file's text, so it is checked before a path is built from
            // it; a name that leads out of the font's folder ends the load.
            if (!staysInFolder(*folder, std::string(*file)))
                throw VuzRuntimeException("Page image outside the font's folder: " + std::string(*file));
            std::string path = folder->child(std::string(*file))->path();
            std::replace(path.begin(), path.end(), '\\', '/');
            paths.push_back(std::move(path));
        }
        // From here on the data counts as loaded, and load refuses a second call.
        imagePaths = std::move(paths);
        // The glyph loop takes minimums against this, so descent stays at 0 when no picture
        // reaches below the baseline.
        descent = 0;

        // Values of a metrics line are held back until the end, since the derivation below would
        // otherwise overwrite them. All seven must be present, or the missing token fails the
        // load.
        std::optional<std::array<float, 7>> metrics;
        auto readMetrics = [&](std::string_view text) {
            Tokens tokens(text);
            tokens.next();
            std::array<float, 7> values;
            for (float &value : values)
                value = tokens.nextFloat();
            metrics = values;
        };

        while (true) {
            line = nextLine(*reader);
            // A "kernings" header, a metrics line or the end of the file ends the glyphs. Other
            // lines, such as "chars count=95", are passed over: the prefix "char " with its blank
            // does not match them.
            if (!line || startsWith(*line, "kernings ")) break;
            if (startsWith(*line, "metrics ")) {
                // Honoured here too: a metrics line straight after the glyphs still describes the font.
                readMetrics(*line);
                break;
            }
            if (!startsWith(*line, "char ")) continue;

            Ref<Glyph> glyph = make<Glyph>();
            Tokens tokens(*line);
            tokens.next();
            int32_t ch = tokens.nextInt();
            // An id of 0 or less marks the glyph that stands in for unknown characters. The glyph
            // is stored before its fields are filled, which works because the table shares the
            // same object. A repeated id replaces the earlier glyph.
            if (ch <= 0)
                missingGlyph = glyph;
            else if (ch <= MAX_CHAR)
                setGlyph(ch, glyph);
            else
                continue;
            glyph->id = ch;
            glyph->srcX = tokens.nextInt();
            glyph->srcY = tokens.nextInt();
            glyph->width = tokens.nextInt();
            glyph->height = tokens.nextInt();
            glyph->xoffset = tokens.nextInt();
            int32_t yoffset = tokens.nextInt();
            // The file measures yoffset downwards from the top of the line. With y pointing up it
            // becomes the negated bottom edge: height 12 and yoffset 3 give -15. A flipped font
            // keeps the 3.
            glyph->yoffset = flip ? yoffset : wrapNeg(wrapAdd(glyph->height, yoffset));
            glyph->xadvance = tokens.nextInt();

            // The page number is read only when a key and a value follow the advance.
            if (tokens.hasMore()) tokens.next();
            if (tokens.hasMore()) {
                try {
                    glyph->page = parseInt(tokens.next());
                } catch (const NumberFormatException &) {
                    // A page that is no number leaves page 0.
                }
            }

            // Glyphs without a picture, such as a blank, must not affect descent. With a baseline
            // of 26, a yoffset of -32 gives a descent of -6.
            if (glyph->width > 0 && glyph->height > 0)
                descent = std::min(baseLine + static_cast<float>(glyph->yoffset), descent);
        }
        // The lowest picture edge includes the bottom padding, so this moves it back: -6 with a
        // padBottom of 2 becomes -4.
        descent += padBottom;

        while (true) {
            line = nextLine(*reader);
            if (!line || !startsWith(*line, "kerning ")) break;
            Tokens tokens(*line);
            tokens.next();
            int32_t first = tokens.nextInt();
            int32_t second = tokens.nextInt();
            // Checked while the values are still int32_t, because the cast to char16_t below would
            // fold a larger number onto some other character.
            if (first < 0 || first > MAX_CHAR || second < 0 || second > MAX_CHAR) continue;
            Ref<Glyph> glyph = getGlyph(static_cast<char16_t>(first));
            int32_t amount = tokens.nextInt();
            // Pairs whose first character has no glyph are dropped; whether the second has one is
            // not checked.
            if (glyph) glyph->setKerning(second, amount);
        }
        // line still holds whatever ended the kerning loop, so a metrics line after the kernings
        // is picked up here. It replaces values read from an earlier one.
        if (line && startsWith(*line, "metrics ")) readMetrics(*line);

        Ref<Glyph> spaceGlyph = getGlyph(u' ');
        // Layout relies on a blank, so one is made if the file has none, with the advance of "l"
        // or else of the first glyph that has a picture. With no such glyph, getFirstGlyph throws
        // and the load fails.
        if (!spaceGlyph) {
            spaceGlyph = make<Glyph>();
            spaceGlyph->id = ' ';
            Ref<Glyph> xadvanceGlyph = getGlyph(u'l');
            if (!xadvanceGlyph) xadvanceGlyph = getFirstGlyph();
            spaceGlyph->xadvance = xadvanceGlyph->xadvance;
            setGlyph(' ', spaceGlyph);
        }
        if (spaceGlyph->width == 0) {
            // Gives the blank a visible width equal to its advance once padding is removed:
            // padLeft 2, advance 8 and padRight 2 give width 12 and xoffset -2, and 12 - 2 - 2 is
            // 8 again.
            spaceGlyph->width = toInt(padLeft + static_cast<float>(spaceGlyph->xadvance) + padRight);
            spaceGlyph->xoffset = toInt(-padLeft);
        }
        spaceXadvance = static_cast<float>(spaceGlyph->xadvance);

        Ref<Glyph> xGlyph;
        // The first character of xChars that has a glyph decides, so the order of xChars is a
        // preference.
        for (char16_t xChar : xChars)
            if ((xGlyph = getGlyph(xChar))) break;
        if (!xGlyph) xGlyph = getFirstGlyph();
        xHeight = static_cast<float>(xGlyph->height) - padY;

        Ref<Glyph> capGlyph;
        for (char16_t capChar : capChars)
            if ((capGlyph = getGlyph(capChar))) break;
        // Without any of the capital letters, the tallest glyph with a picture stands in for them.
        if (!capGlyph) {
            for (const std::vector<Ref<Glyph>> &page : glyphs)
                for (const Ref<Glyph> &glyph : page)
                    if (glyph && glyph->height != 0 && glyph->width != 0)
                        capHeight = std::max(capHeight, static_cast<float>(glyph->height));
        } else {
            capHeight = static_cast<float>(capGlyph->height);
        }
        capHeight -= padY;

        // The room between the top of the capitals and the top of the line: a baseline of 26 and a
        // capHeight of 20 give 6. capHeight must already be free of padding here.
        ascent = baseLine - capHeight;
        // The step from one line to the next, negative while y points up. GlyphLayout adds it to y
        // for every new line.
        down = -lineHeight;
        if (flip) {
            ascent = -ascent;
            down = -down;
        }

        // Last on purpose: explicit metrics win over everything derived above, including the signs
        // set for flip.
        if (metrics) {
            ascent = (*metrics)[0];
            descent = (*metrics)[1];
            down = (*metrics)[2];
            capHeight = (*metrics)[3];
            lineHeight = (*metrics)[4];
            spaceXadvance = (*metrics)[5];
            xHeight = (*metrics)[6];
        }
    } catch (const std::exception &) {
        StreamUtils::closeQuietly(reader.get());
        throw VuzRuntimeException("Error loading font file: " + fontFile->toString(), std::current_exception());
    }
    StreamUtils::closeQuietly(reader.get());
}

void BitmapFont::BitmapFontData::setLineHeight(float height) {
    // height is given unscaled: 20 at a scaleY of 2 stores 40. down has to change with it, as
    // layouts step by down and not by lineHeight.
    lineHeight = height * scaleY;
    down = flipped ? lineHeight : -lineHeight;
}

void BitmapFont::BitmapFontData::setGlyph(int32_t ch, const Ref<Glyph> &glyph) {
    if (ch < 0 || ch > MAX_CHAR) throw IndexException("Character out of range: " + toText(ch));
    std::vector<Ref<Glyph>> &page = glyphs[static_cast<size_t>(ch >> LOG2_PAGE_SIZE)];
    // Pages are made on first use, so a font with few characters stays small. Readers must
    // therefore test for an empty page before indexing.
    if (page.empty()) page.resize(PAGE_SIZE);
    page[static_cast<size_t>(ch & (PAGE_SIZE - 1))] = glyph;
}

Ref<BitmapFont::Glyph> BitmapFont::BitmapFontData::getFirstGlyph() const {
    // Goes by ascending character code and skips glyphs without a picture, since their sizes say
    // nothing about the font.
    for (const std::vector<Ref<Glyph>> &page : glyphs)
        for (const Ref<Glyph> &glyph : page)
            if (glyph && glyph->height != 0 && glyph->width != 0) return glyph;
    throw VuzRuntimeException("No glyphs found.");
}

bool BitmapFont::BitmapFontData::hasGlyph(char16_t ch) const {
    // With a missingGlyph every character can be drawn, so the answer is then true for all of
    // them.
    return missingGlyph != nullptr || getGlyph(ch) != nullptr;
}

Ref<BitmapFont::Glyph> BitmapFont::BitmapFontData::getGlyph(char16_t ch) const {
    // Does not fall back to missingGlyph; null means the character itself has no glyph, and
    // callers such as getGlyphs substitute one themselves.
    const std::vector<Ref<Glyph>> &page = glyphs[ch >> LOG2_PAGE_SIZE];
    return page.empty() ? nullptr : page[ch & (PAGE_SIZE - 1)];
}

namespace {

// getGlyph's own lookup, without the counted reference.
const BitmapFont::Glyph *storedGlyphOf(const BitmapFont::BitmapFontData &data, char16_t ch) {
    const std::vector<Ref<BitmapFont::Glyph>> &page = data.glyphs[ch >> BitmapFont::LOG2_PAGE_SIZE];
    return page.empty() ? nullptr : page[ch & (BitmapFont::PAGE_SIZE - 1)].get();
}

} // namespace

// Appends the glyphs of text[start, end) and the horizontal steps between them, one entry more
// than glyphs. The first entry places the first glyph, or is the step from lastGlyph when one is
// given; the last is the visible width of the final glyph. At scale 1 without padding, A (xoffset
// 1, advance 11) and B (width 8, xoffset 0) with a kerning of -2 give -1, 9, 8.
void BitmapFont::BitmapFontData::getGlyphs(Array<const Glyph *> &runGlyphs, FloatArray &xAdvances,
                                           std::u16string_view text, int32_t start, int32_t end,
                                           const Glyph *lastGlyph) const {
    int32_t max = end - start;
    if (max == 0) return;
    bool markup = markupEnabled;
    runGlyphs.ensureCapacity(max);
    xAdvances.ensureCapacity(max + 1);
    // A subclass may override getGlyph, so its glyphs come through it; this class's own come straight from the
    // pages, sparing a reference count per character. The run keeps only the address.
    bool ownLookup = typeid(*this) == typeid(BitmapFontData);
    while (start < end) {
        char16_t ch = text[static_cast<size_t>(start++)];
        if (ch == u'\r') continue;
        const Glyph *glyph = ownLookup ? storedGlyphOf(*this, ch) : getGlyph(ch).get();
        if (!glyph) {
            if (!missingGlyph) continue;
            glyph = missingGlyph.get();
        }
        // At the start of a line the glyph is shifted by its own xoffset and the padding, so that
        // its picture and not its cell begins at the line's x.
        if (!lastGlyph)
            xAdvances.add(glyph->fixedWidth ? 0.0f : static_cast<float>(wrapNeg(glyph->xoffset)) * scaleX - padLeft);
        else
            xAdvances.add(static_cast<float>(wrapAdd(lastGlyph->xadvance, lastGlyph->getKerning(ch))) * scaleX);
        runGlyphs.add(glyph);
        lastGlyph = glyph;
        // An escaped bracket: one glyph for the two characters.
        if (markup && ch == u'[' && start < end && text[static_cast<size_t>(start)] == u'[') start++;
    }
    // Runs even if no glyph was added but a lastGlyph was passed: the single entry is then that
    // glyph's width, which replaces the same entry in appendRun.
    if (lastGlyph) {
        float lastGlyphWidth =
            lastGlyph->fixedWidth
                ? static_cast<float>(lastGlyph->xadvance) * scaleX
                : static_cast<float>(wrapAdd(lastGlyph->width, lastGlyph->xoffset)) * scaleX - padRight;
        xAdvances.add(lastGlyphWidth);
    }
}

// Finds where a line breaks when the glyph at start - 1 does not fit; the result is the index at
// which the next line begins, with 0 meaning no break was found. In "ab cd" with "d" too wide,
// start is 5 and the blank at 2 gives 3.
int32_t BitmapFont::BitmapFontData::getWrapIndex(const Array<const Glyph *> &glyphs, int32_t start) const {
    int32_t i = start - 1;
    char16_t ch = static_cast<char16_t>(glyphs.get(i)->id);
    if (isWhitespace(ch)) return i;
    // A break character stays at the end of its line, so one that does not fit itself cannot be
    // the break; an earlier one is sought.
    if (isBreakChar(ch)) i--;
    for (; i > 0; i--) {
        ch = static_cast<char16_t>(glyphs.items[static_cast<size_t>(i)]->id);
        if (isWhitespace(ch) || isBreakChar(ch)) return i + 1;
    }
    return 0;
}

bool BitmapFont::BitmapFontData::isBreakChar(char16_t ch) const {
    return std::find(breakChars.begin(), breakChars.end(), ch) != breakChars.end();
}

bool BitmapFont::BitmapFontData::isWhitespace(char16_t ch) const {
    return ch == u'\n' || ch == u'\r' || ch == u'\t' || ch == u' ';
}

std::string BitmapFont::BitmapFontData::getImagePath(int32_t index) const {
    const std::vector<std::string> &paths = getImagePaths();
    if (index < 0 || index >= static_cast<int32_t>(paths.size()))
        throw IndexException("Index " + toText(index) + " out of bounds for length " +
                             toText(static_cast<int32_t>(paths.size())));
    return paths[static_cast<size_t>(index)];
}

const std::vector<std::string> &BitmapFont::BitmapFontData::getImagePaths() const {
    // A shared empty list lets the method return a reference before anything is loaded.
    static const std::vector<std::string> none;
    return imagePaths ? *imagePaths : none;
}

void BitmapFont::BitmapFontData::setScale(float newScaleX, float newScaleY) {
    // Zero is refused because the next call divides by the stored scale. Both checks come before
    // any change, so a refused call leaves the data as it was.
    if (newScaleX == 0) throw ArgumentException("scaleX cannot be 0.");
    if (newScaleY == 0) throw ArgumentException("scaleY cannot be 0.");
    // The measures are stored already scaled, so they are changed by the ratio of new to old:
    // going from 2 to 3 multiplies by 1.5. Glyphs keep their unscaled numbers and are multiplied
    // when used.
    float x = newScaleX / scaleX;
    float y = newScaleY / scaleY;
    lineHeight *= y;
    spaceXadvance *= x;
    xHeight *= y;
    capHeight *= y;
    ascent *= y;
    descent *= y;
    down *= y;
    padLeft *= x;
    padRight *= x;
    padTop *= y;
    padBottom *= y;
    scaleX = newScaleX;
    scaleY = newScaleY;
}

std::string BitmapFont::BitmapFontData::toString() const {
    return name.empty() ? Object::toString() : name;
}

} // namespace vuz
