/*
 * Lays out a text as positioned runs of glyphs, with colour changes, line breaks, wrapping,
 * truncation and alignment. setText cuts the text at newlines and colour tags, has the font data
 * turn each piece into glyphs and advances, and joins the pieces of a line into one run. A
 * finished line goes through fitLine, which wraps or truncates it; widths are computed after that,
 * and alignment comes last because it needs them. A run with glyphs holds one advance more than
 * glyphs, and colours are pairs of a glyph index and a colour, so code that drops glyphs must
 * adjust both. The run pool and the colour stack are shared by all layouts.
 */
#include "vuz/graphics/g2d/GlyphLayout.h"

#include <algorithm>
#include <cmath>

#include "vuz/graphics/Color.h"
#include "vuz/graphics/Colors.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

using Glyph = BitmapFont::Glyph;
using BitmapFontData = BitmapFont::BitmapFontData;
using GlyphRun = GlyphLayout::GlyphRun;

// Slack for rounding in summed floats, so that a line laid out in exactly its own width does not
// wrap.
constexpr float EPSILON = 0.0001f;

// The runs shared by every layout (main thread only), keeping at most 100 free ones.
class GlyphRunPool : public Pool {
public:
    GlyphRunPool() : Pool(16, 100) {}
    Ref<Object> newObject() override { return make<GlyphRun>(); }
};

Pool &glyphRunPool() {
    static Ref<GlyphRunPool> pool = make<GlyphRunPool>();
    return *pool;
}

Ref<GlyphRun> obtainRun() {
    return glyphRunPool().obtain<GlyphRun>();
}

// Colours pushed by markup during one layout.
IntArray &colorStack() {
    // One stack serves all layouts: setText pushes the base colour first and empties the stack at
    // the end, so two layouts must not overlap.
    static Ref<IntArray> stack = make<IntArray>(4);
    return *stack;
}

char16_t charOf(const Glyph &glyph) {
    return static_cast<char16_t>(glyph.id);
}

// The visible width of a glyph: the right edge of its picture.
float glyphWidth(const Glyph &glyph, const BitmapFontData &fontData) {
    // Width and xoffset are unscaled while padRight is already scaled, hence the order of
    // operations. Width 12, xoffset -2 and padRight 2 at scale 1 give 8.
    return static_cast<float>(wrapAdd(glyph.width, glyph.xoffset)) * fontData.scaleX - fontData.padRight;
}

float lineOffset(const Glyph &first, const BitmapFontData &fontData) {
    return static_cast<float>(wrapNeg(first.xoffset)) * fontData.scaleX - fontData.padLeft;
}

void setLastGlyphXAdvance(const BitmapFontData &fontData, GlyphRun &run) {
    // The run must hold at least one glyph. Its last advance, perhaps still a step to a glyph no
    // longer there, becomes the visible width; a fixed-width glyph keeps its entry.
    const Glyph &last = *run.glyphs.peek();
    if (!last.fixedWidth) run.xAdvances.items[static_cast<size_t>(run.xAdvances.size - 1)] = glyphWidth(last, fontData);
}

int32_t hexValue(char16_t ch) {
    if (ch >= u'0' && ch <= u'9') return ch - u'0';
    if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
    return -1;
}

// Turns 0x11223344 into 0x44332211. Hex tags share the stack with values of Color::toIntBits, so
// both must have the same byte order.
int32_t reverseBytes(int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    return static_cast<int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

} // namespace

// GlyphRun

void GlyphLayout::GlyphRun::appendRun(const GlyphRun &run) {
    glyphs.addAll(run.glyphs);
    // The old last entry was the width of the old last glyph, now a step to the next.
    if (xAdvances.notEmpty()) xAdvances.size--;
    // The first entry of run is the step from this run's last glyph, because getGlyphs was given
    // that glyph. Two glyphs with 3 entries plus one glyph with 2 make 2 + 2 = 4 entries for 3
    // glyphs.
    xAdvances.addAll(run.xAdvances);
}

void GlyphLayout::GlyphRun::reset() {
    // Position and width are left alone, as setText and calculateWidths write them anew for runs
    // in a layout.
    glyphs.clear();
    xAdvances.clear();
}

std::string GlyphLayout::GlyphRun::toString() const {
    std::string text;
    for (int32_t i = 0; i < glyphs.size; i++)
        text += glyphs.items[static_cast<size_t>(i)]->toString();
    return text + ", " + toText(x) + ", " + toText(y) + ", " + toText(width);
}

// GlyphLayout

void GlyphLayout::setText(const BitmapFontData &fontData, std::u16string_view str, int32_t start, int32_t end,
                          const Color &color, float targetWidth, int32_t halign, bool wrap,
                          const std::optional<std::u16string> &truncate) {
    // Checked before reset, so a bad range leaves the previous layout intact.
    if (start < 0 || start > end || end > static_cast<int32_t>(str.size()))
        throw IndexException("Text range " + toText(start) + " to " + toText(end) + " outside a text of length " +
                             toText(static_cast<int32_t>(str.size())));
    reset();
    // An empty range still has the height of one line, but no runs and no colours.
    if (start == end) {
        height = fontData.capHeight;
        return;
    }
    // One reference per layout keeps every glyph the runs point at.
    glyphOwner_ = fontData.weak_from_this().lock();
    // Lines wrap at no less than three blanks (one glyph a line helps no reader), but are aligned in the width
    // asked for: a short centred text wrapped to its own width stays in that width's middle.
    const float alignWidth = targetWidth;
    if (wrap) targetWidth = std::max(targetWidth, fontData.spaceXadvance * 3);
    bool wrapOrTruncate = wrap || truncate.has_value();
    int32_t currentColor = color.toIntBits(), nextColor = currentColor;
    // The list begins with a pair at glyph 0, and later code relies on there being at least one.
    colors.add(0, currentColor);
    bool markupEnabled = fontData.markupEnabled;
    if (markupEnabled) colorStack().add(currentColor);

    bool isLastRun = false;
    float y = 0, down = fontData.down;
    const Glyph *lastGlyph = nullptr;
    Ref<GlyphRun> lineRun;
    int32_t runStart = start;
    bool laidOut = true;
    while (laidOut) {
        int32_t runEnd;
        bool newline = false;
        if (start == end) {
            // Nothing is left after the last cut, as when the text ends in a newline or a tag.
            if (runStart == end) break;
            runEnd = end;
            isLastRun = true;
        } else {
            char16_t ch = str[static_cast<size_t>(start++)];
            if (ch == u'\n') {
                runEnd = start - 1;
                newline = true;
            } else if (ch == u'[' && markupEnabled) {
                int32_t length = parseColorMarkup(str, start, end);
                // Both brackets stay in the piece, and getGlyphs turns the pair into one glyph.
                // Skipping the second here keeps it from being taken for the start of a tag.
                if (length == ESCAPED_BRACKET) {
                    start++;
                    continue;
                }
                if (length == NOT_A_TAG) continue;
                // The piece ends before the "[", and the next begins after the "]". For "[red]hi"
                // the length is 4, counted from the "r".
                runEnd = start - 1;
                start += length;
                if (start == end)
                    isLastRun = true;
                else
                    nextColor = colorStack().peek();
            } else {
                continue;
            }
        }

        // The run [runStart, runEnd) has ended.
        Ref<GlyphRun> run = obtainRun();
        run->x = 0;
        run->y = y;
        // Passing lastGlyph keeps advance and kerning right across a colour change within a line.
        fontData.getGlyphs(run->glyphs, run->xAdvances, str, runStart, runEnd, lastGlyph);
        glyphCount += run->glyphs.size;
        // The new colour starts at the next glyph. If the last pair is already there, as with two
        // tags in a row, it is overwritten: "[red][blue]a" leaves one pair, blue at 0. This has to
        // precede fitLine, which shifts the pairs when it drops glyphs.
        if (nextColor != currentColor) {
            if (colors.get(colors.size - 2) == glyphCount)
                colors.set(colors.size - 1, nextColor);
            else
                colors.add(glyphCount, nextColor);
        }

        bool lineGoesOn = true;
        // An empty piece is given back, but the line may still hold earlier pieces that need
        // finishing.
        if (run->xAdvances.size == 0) {
            glyphRunPool().free(run);
            lineGoesOn = lineRun != nullptr;
        } else if (!lineRun) {
            lineRun = run;
            runs.add(lineRun);
        } else {
            lineRun->appendRun(*run);
            glyphRunPool().free(run);
        }

        if (lineGoesOn) {
            // Only a complete line is fitted, since a break may fall in a piece before the latest
            // colour change.
            if (newline || isLastRun) {
                setLastGlyphXAdvance(fontData, *lineRun);
                lastGlyph = nullptr;
                if (wrapOrTruncate && lineRun->glyphs.size > 0)
                    laidOut = fitLine(fontData, lineRun, targetWidth, truncate, y);
            } else {
                lastGlyph = lineRun->glyphs.peek();
            }
        }
        // Truncation ends the whole layout, so text after that line is not laid out.
        if (!laidOut) break;

        if (newline) {
            lineRun = nullptr;
            lastGlyph = nullptr;
            // An empty line may take less room than a line of text.
            if (runEnd == runStart)
                y += down * fontData.blankLineScale;
            else
                y += down;
        }
        runStart = start;
        currentColor = nextColor;
    }

    // y has moved once per line after the first: a capHeight of 20 and a down of -30 give 20 + 60
    // = 80 for three lines.
    height = fontData.capHeight + std::abs(y);
    calculateWidths(fontData);
    alignRuns(alignWidth, halign);
    if (markupEnabled) colorStack().clear();
}

// Walks the line and breaks it as often as needed, replacing lineRun by the newest line and moving
// y along. It returns false once the line was truncated. The line must hold a glyph, so that the
// first two advances exist.
bool GlyphLayout::fitLine(const BitmapFontData &fontData, Ref<GlyphRun> &lineRun, float targetWidth,
                          const std::optional<std::u16string> &truncate, float &y) {
    // The pen position after the first glyph, which is never tested itself and stays even in a
    // width too small for it.
    float runWidth = lineRun->xAdvances.items[0] + lineRun->xAdvances.items[1];
    for (int32_t i = 2; i < lineRun->xAdvances.size; i++) {
        const Glyph &glyph = *lineRun->glyphs.items[static_cast<size_t>(i - 1)];
        // Tests the visible edge, not the advance. With a target of 20, glyphs 8 wide and steps of
        // 8, the second ends at 16 and fits, and the third ends at 24 and does not.
        if (runWidth + glyphWidth(glyph, fontData) - EPSILON <= targetWidth) {
            runWidth += lineRun->xAdvances.items[static_cast<size_t>(i)];
            continue;
        }
        // Comes before wrapping, so a truncation text takes precedence when both are asked for.
        if (truncate) {
            this->truncate(fontData, *lineRun, targetWidth, *truncate);
            return false;
        }
        int32_t wrapIndex = fontData.getWrapIndex(lineRun->glyphs, i);
        // At least one glyph per line, and at least the glyph that did not fit moves on.
        if ((wrapIndex == 0 && lineRun->x == 0) || wrapIndex >= lineRun->glyphs.size) wrapIndex = i - 1;
        lineRun = wrap(fontData, lineRun, wrapIndex);
        // Null means only whitespace was left over, so no further line is started.
        if (!lineRun) return true;
        runs.add(lineRun);
        y += fontData.down;
        lineRun->x = 0;
        lineRun->y = y;
        runWidth = lineRun->xAdvances.items[0] + lineRun->xAdvances.items[1];
        // The loop's increment makes this 2, the first index to test in the new line.
        i = 1;
    }
    return true;
}

Ref<GlyphRun> GlyphLayout::wrap(const BitmapFontData &fontData, const Ref<GlyphRun> &first, int32_t wrapIndex) {
    Array<const Glyph *> &glyphs = first->glyphs;
    int32_t runGlyphCount = glyphs.size;
    // The glyph index of the run's first glyph: the line being fitted is always the last one laid out.
    int32_t base = glyphCount - runGlyphCount;

    // Whitespace on both sides of the break is dropped. For "ab cd" broken at 3, firstEnd is 2 and
    // secondStart is 3, so one glyph goes.
    int32_t firstEnd = wrapIndex;
    while (firstEnd > 0 && fontData.isWhitespace(charOf(*glyphs.items[static_cast<size_t>(firstEnd - 1)])))
        firstEnd--;
    int32_t secondStart = wrapIndex;
    while (secondStart < runGlyphCount &&
           fontData.isWhitespace(charOf(*glyphs.items[static_cast<size_t>(secondStart)])))
        secondStart++;

    Ref<GlyphRun> second;
    int32_t dropped;
    if (secondStart < runGlyphCount) {
        second = obtainRun();
        second->glyphs.addAll(glyphs, secondStart, runGlyphCount - secondStart);
        // The old entry at this place was a step from the glyph before; at the start of a line it
        // must be the glyph's own offset. The entries after it are copied unchanged.
        second->xAdvances.add(lineOffset(*glyphs.items[static_cast<size_t>(secondStart)], fontData));
        second->xAdvances.addAll(first->xAdvances, secondStart + 1, first->xAdvances.size - secondStart - 1);
        glyphs.truncate(firstEnd);
        first->xAdvances.truncate(firstEnd + 1);
        dropped = secondStart - firstEnd;
    } else {
        glyphs.truncate(firstEnd);
        first->xAdvances.truncate(firstEnd + 1);
        dropped = runGlyphCount - firstEnd;
    }
    // Colour indices count glyphs over the whole layout, so they shift together with glyphCount.
    if (dropped > 0) {
        glyphCount -= dropped;
        dropGlyphColors(base + firstEnd, dropped);
    }

    // Only whitespace stood before the break. The run is taken back out of runs, which works
    // because it is the last one there.
    if (firstEnd == 0) {
        glyphRunPool().free(first);
        runs.pop();
    } else {
        setLastGlyphXAdvance(fontData, *first);
    }
    return second;
}

void GlyphLayout::dropGlyphColors(int32_t from, int32_t count) {
    // A colour that took effect inside the dropped glyphs now takes effect at the first glyph after them; of
    // several colours landing on one glyph the last one set wins. The pair at glyph 0 stays first.
    int32_t kept = 0;
    // Compacts in place, as kept never passes i. Dropping glyph 2 of "ab [red]cd" moves red from
    // index 3 to 2.
    for (int32_t i = 0; i < colors.size; i += 2) {
        int32_t index = colors.items[static_cast<size_t>(i)];
        if (index >= from + count)
            index -= count;
        else if (index > from)
            index = from;
        if (kept > 0 && colors.items[static_cast<size_t>(kept - 2)] == index) kept -= 2;
        colors.items[static_cast<size_t>(kept)] = index;
        colors.items[static_cast<size_t>(kept + 1)] = colors.items[static_cast<size_t>(i + 1)];
        kept += 2;
    }
    colors.size = kept;
}

void GlyphLayout::truncate(const BitmapFontData &fontData, GlyphRun &run, float targetWidth,
                           std::u16string_view truncate) {
    int32_t runGlyphCount = run.glyphs.size;
    Ref<GlyphRun> truncateRun = obtainRun();
    // The truncation text goes straight to getGlyphs, so colour tags in it are not interpreted.
    fontData.getGlyphs(truncateRun->glyphs, truncateRun->xAdvances, truncate, 0, static_cast<int32_t>(truncate.size()),
                       nullptr);
    float truncateWidth = 0;
    if (truncateRun->xAdvances.size > 0) {
        setLastGlyphXAdvance(fontData, *truncateRun);
        // Entry 0 is a line-start offset, which does not apply when the text follows other glyphs.
        for (int32_t i = 1; i < truncateRun->xAdvances.size; i++)
            truncateWidth += truncateRun->xAdvances.items[static_cast<size_t>(i)];
    }
    targetWidth -= truncateWidth;

    int32_t count = 0;
    float width = run.x;
    // Counts the advances that fit, one more than the glyphs to keep. Advances 0, 8, 8, 8, 8 with
    // 24 left give a count of 4, so three glyphs stay.
    while (count < run.xAdvances.size) {
        width += run.xAdvances.items[static_cast<size_t>(count)];
        if (width > targetWidth) break;
        count++;
    }
    if (count > 1) {
        run.glyphs.truncate(count - 1);
        run.xAdvances.truncate(count);
        setLastGlyphXAdvance(fontData, run);
        // The last kept glyph's width now serves as the step to the truncation text, whose own
        // first entry is left out to keep one advance more than glyphs.
        if (truncateRun->xAdvances.size > 0)
            run.xAdvances.addAll(truncateRun->xAdvances, 1, truncateRun->xAdvances.size - 1);
    } else {
        // Not even one glyph fits beside the truncation text, so the line consists of that text
        // alone, even if it is wider than the target.
        run.glyphs.clear();
        run.xAdvances.clear();
        run.xAdvances.addAll(truncateRun->xAdvances);
    }

    int32_t droppedGlyphCount = runGlyphCount - run.glyphs.size;
    if (droppedGlyphCount > 0) {
        glyphCount -= droppedGlyphCount;
        // Colours that began in the dropped part go, so the truncation text takes the colour in
        // force at the last kept glyph. The first pair stays.
        if (fontData.markupEnabled)
            while (colors.size > 2 && colors.get(colors.size - 2) >= glyphCount)
                colors.size -= 2;
    }
    run.glyphs.addAll(truncateRun->glyphs);
    glyphCount += static_cast<int32_t>(truncate.size());
    glyphRunPool().free(truncateRun);
}

void GlyphLayout::calculateWidths(const BitmapFontData &fontData) {
    float widest = 0;
    for (int32_t r = 0; r < runs.size; r++) {
        GlyphRun &run = *runs.items[static_cast<size_t>(r)];
        // A line truncated down to an empty truncation text has no advances at all.
        float runWidth = run.x + (run.xAdvances.size > 0 ? run.xAdvances.items[0] : 0.0f), max = 0;
        for (int32_t i = 0; i < run.glyphs.size;) {
            // The widest edge is tracked apart from the pen, since a glyph's picture may reach
            // past the glyphs after it.
            max = std::max(max, runWidth + glyphWidth(*run.glyphs.items[static_cast<size_t>(i)], fontData));
            i++;
            runWidth += run.xAdvances.items[static_cast<size_t>(i)];
        }
        run.width = std::max(runWidth, max) - run.x;
        widest = std::max(widest, run.x + run.width);
    }
    width = widest;
}

void GlyphLayout::alignRuns(float targetWidth, int32_t halign) {
    // Bit 8 keeps lines at the left and wins over bit 1, which centres; anything else aligns
    // right. A run 40 wide in 100 moves by 30 when centred and by 60 at the right. The shift is
    // added to x, so it may be applied once per layout.
    if ((halign & 8) != 0) return;
    bool center = (halign & 1) != 0;
    for (int32_t i = 0; i < runs.size; i++) {
        GlyphRun &run = *runs.items[static_cast<size_t>(i)];
        run.x += center ? 0.5f * (targetWidth - run.width) : targetWidth - run.width;
    }
}

// start is the character after the "[". The result is how many characters the tag takes from
// there, including the "]", or one of the two special values. A valid tag also changes the colour
// stack, whose top setText then reads.
int32_t GlyphLayout::parseColorMarkup(std::u16string_view str, int32_t start, int32_t end) {
    if (start == end) return NOT_A_TAG;
    switch (str[static_cast<size_t>(start)]) {
    case u'#': {
        int32_t colorInt = 0;
        for (int32_t i = start + 1; i < end; i++) {
            char16_t ch = str[static_cast<size_t>(i)];
            if (ch == u']') {
                int32_t digits = i - start - 1;
                if (digits < 1 || digits > 8) return NOT_A_TAG;
                // Up to six digits are filled with zeros on the right and made opaque: "ff8000"
                // becomes 0xFF8000FF. Short forms are not doubled, so "f00" becomes 0xF00000FF.
                if (digits <= 6) colorInt = shl(colorInt, 4 * (8 - digits)) | 0xFF;
                colorStack().add(reverseBytes(colorInt));
                return digits + 2;
            }
            int32_t value = hexValue(ch);
            // A ninth digit or a character that is no hex digit makes the whole thing plain text.
            if (value < 0 || i - start > 8) return NOT_A_TAG;
            colorInt = shl(colorInt, 4) | value;
        }
        return NOT_A_TAG;
    }
    case u'[':
        return ESCAPED_BRACKET;
    case u']':
        // "[]" returns to the previous colour; the base colour stays, so surplus "[]" tags do
        // nothing and peek has a value.
        if (colorStack().size > 1) colorStack().pop();
        return 1;
    default:
        break;
    }
    for (int32_t i = start + 1; i < end; i++) {
        if (str[static_cast<size_t>(i)] != u']') continue;
        const Color *color =
            Colors::get(toUtf8(str.substr(static_cast<size_t>(start), static_cast<size_t>(i - start))));
        // An unknown name is shown as written, brackets included, and leaves the stack untouched.
        if (!color) return NOT_A_TAG;
        colorStack().add(color->toIntBits());
        return i - start + 1;
    }
    return NOT_A_TAG;
}

void GlyphLayout::reset() {
    // The runs hold bare glyph addresses, so they are given up before the reference that keeps the
    // glyphs alive. They return to the shared pool, and other layouts may reuse them.
    glyphRunPool().freeAll(runs);
    runs.clear();
    glyphOwner_ = nullptr;
    colors.clear();
    glyphCount = 0;
    width = 0;
    height = 0;
}

std::string GlyphLayout::toString() const {
    if (runs.size == 0) return "";
    std::string text = toText(width) + "x" + toText(height) + "\n";
    for (int32_t i = 0; i < runs.size; i++) {
        if (i > 0) text += "\n";
        text += runs.items[static_cast<size_t>(i)]->toString();
    }
    return text;
}

} // namespace vuz
