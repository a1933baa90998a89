/*
 * Wraps text with the font's own layout and looks for breaks that leave a line starting with
 * punctuation or holding a lone number. The search measures the widest word and the whole text,
 * wraps again at each width between the two, and stops at the first bad break. What it returns is
 * readable text, so a test comparing it with an empty string prints the offending lines.
 */
#include "support/game/TextLines.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "vuz/graphics/Color.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/utils/Text.h"

namespace zerel::test {

std::vector<std::u16string> wrappedLines(vuz::BitmapFont &font, std::u16string_view text, float width) {
    vuz::GlyphLayout layout;
    layout.setText(font, text, vuz::Color::WHITE, width, 8, true);
    // A line may be laid out in more than one run (a colour change); runs of one line share its height.
    std::map<float, std::u16string, std::greater<>> lines;
    // Glyphs are gathered under the exact y of their run, greatest y first. A line without glyphs
    // gets no entry, so blank lines are missing from the result.
    for (const auto &run : layout.runs)
        for (const vuz::BitmapFont::Glyph *glyph : run->glyphs)
            lines[run->y] += static_cast<char16_t>(glyph->id);
    std::vector<std::u16string> result;
    for (auto &[y, line] : lines)
        result.push_back(line);
    return result;
}

namespace {

// One number and the signs around it ("12", "(+3)", "(x1.50)"); a value followed by its share ("1 (+3)") reads as
// the value of the label before it and is not one.
bool onlyANumber(const std::u16string &line) {
    // Counts the starts of numbers. In "(x1.50)" the point follows a digit and continues the
    // number, giving 1; in "1 (+3)" the space ends the first number and the 3 starts a second,
    // giving 2. An empty line counts 0 and is refused.
    int numbers = 0;
    bool inNumber = false;
    for (char16_t ch : line) {
        bool digit = ch >= u'0' && ch <= u'9';
        if (!digit && std::u16string_view(u" \u00A0()+-x.,%").find(ch) == std::u16string_view::npos) return false;
        bool part = digit || ((ch == u'.' || ch == u',') && inNumber);
        if (part && !inNumber) numbers++;
        inNumber = part;
    }
    return numbers == 1;
}

} // namespace

std::string strayLine(vuz::BitmapFont &font, const std::string &text) {
    const std::u16string utf16 = vuz::toUtf16(text);
    const vuz::BitmapFont::BitmapFontData &data = font.getData();
    vuz::GlyphLayout measure;
    float widest = 0;
    for (size_t start = 0; start < utf16.size();) {
        size_t end = start;
        while (end < utf16.size() && !data.isWhitespace(utf16[end]))
            end++;
        // Two whitespace characters in a row give an empty word, which is skipped.
        if (end > start) {
            measure.setText(font, std::u16string_view(utf16).substr(start, end - start));
            widest = std::max(widest, measure.width);
        }
        start = end + 1;
    }
    measure.setText(font, utf16);
    // The extra step in the bound lets the last width reach the whole text: with a widest word of
    // 30, a full width of 50.5 and a step of 1, the widths run from 30 to 51.
    const float step = std::max(1.0f, font.getScaleX());
    for (float width = std::ceil(widest); width <= measure.width + step; width += step) {
        auto lines = wrappedLines(font, utf16, width);
        // The first line opens the text and follows no break, so a mark or a number there is
        // accepted.
        for (size_t i = 1; i < lines.size(); i++) {
            const std::u16string &line = lines[i];
            bool mark = !line.empty() && std::u16string_view(u";:!?").find(line.front()) != std::u16string_view::npos;
            if (!mark && !onlyANumber(line)) continue;
            std::string all;
            for (const auto &each : lines)
                all += "[" + vuz::toUtf8(each) + "]";
            return "at width " + std::to_string(width) + ": " + all;
        }
    }
    return "";
}

} // namespace zerel::test
