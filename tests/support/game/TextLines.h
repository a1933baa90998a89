#pragma once
// How a text breaks into lines in a font, checked at every width a label could give it: from its widest
// unbreakable word (below that the layout must break inside words) up to its width on one line.
//
//     EXPECT_EQ(test::strayLine(*HUD::bodyFont, text), "");

#include <string>
#include <vector>

namespace vuz {
class BitmapFont;
}

namespace zerel::test {

// The lines of the text wrapped at the width, each as the glyphs it shows.
std::vector<std::u16string> wrappedLines(vuz::BitmapFont &font, std::u16string_view text, float width);

// The first line, at any width, that starts with ; : ! or ? or holds nothing but one number (digits and the
// signs around them, as "12", "(+3)" or "(x1.50)"; a value with its share, "1 (+3)", is two), with the width and
// every line at it; empty when none.
std::string strayLine(vuz::BitmapFont &font, const std::string &text);

} // namespace zerel::test
