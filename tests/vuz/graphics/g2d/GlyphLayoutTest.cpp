#include "vuz/graphics/g2d/GlyphLayout.h"

#include <gtest/gtest.h>

#include "vuz/graphics/Color.h"
#include "vuz/graphics/Colors.h"

namespace vuz {
namespace {

using Glyph = BitmapFont::Glyph;
using BitmapFontData = BitmapFont::BitmapFontData;

constexpr int32_t LEFT = 8, CENTER = 1, RIGHT = 16;

// Every letter is 5 wide and advances 6; the blank is 4 wide; lines step down by 10; caps are 7 high.
class GlyphLayoutTest : public ::testing::Test {
protected:
    GlyphLayoutTest() {
        for (char16_t ch : std::u16string_view(u"abcdefghijklmnopqrstuvwxyzAV.[#]"))
            add(ch, 5);
        add(u' ', 4);
        data_.getGlyph(u'A')->setKerning(u'V', -1);
        data_.capHeight = 7;
        data_.down = -10;
        data_.spaceXadvance = 6;
    }
    ~GlyphLayoutTest() override { Colors::reset(); }

    void add(char16_t ch, int32_t width) {
        Ref<Glyph> glyph = make<Glyph>();
        glyph->id = ch;
        glyph->width = width;
        glyph->height = 7;
        glyph->xadvance = 6;
        data_.setGlyph(ch, glyph);
    }

    GlyphLayout &layout(std::u16string_view text, float targetWidth = 0, int32_t halign = LEFT, bool wrap = false,
                        const std::optional<std::u16string> &truncate = std::nullopt) {
        layout_.setText(data_, text, 0, static_cast<int32_t>(text.size()), Color::WHITE, targetWidth, halign, wrap,
                        truncate);
        return layout_;
    }

    // The characters of each run.
    std::vector<std::u16string> lines() const {
        std::vector<std::u16string> result;
        for (int32_t i = 0; i < layout_.runs.size; i++) {
            std::u16string line;
            const auto &glyphs = layout_.runs.items[static_cast<size_t>(i)]->glyphs;
            for (int32_t j = 0; j < glyphs.size; j++)
                line += static_cast<char16_t>(glyphs.items[static_cast<size_t>(j)]->id);
            result.push_back(line);
        }
        return result;
    }

    std::vector<int32_t> colors() const { return layout_.colors.toArray(); }

    BitmapFontData data_;
    GlyphLayout layout_;
};

// Read when used: the shared colours are made during static initialisation too.
#define WHITE (Color::WHITE.toIntBits())
#define RED (Color::RED.toIntBits())

TEST_F(GlyphLayoutTest, EmptyRangeHasOnlyTheCapHeight) {
    layout(u"abc");
    layout(u"");
    EXPECT_EQ(layout_.runs.size, 0);
    EXPECT_TRUE(colors().empty());
    EXPECT_EQ(layout_.width, 0);
    EXPECT_EQ(layout_.height, 7);
    EXPECT_EQ(layout_.toString(), "");
}

TEST_F(GlyphLayoutTest, LinesStepDownAndBlankLinesUseTheirScale) {
    data_.blankLineScale = 0.5f;
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
        float height;
    };
    const Case cases[] = {
        {u"abc", {u"abc"}, 7},
        {u"abc\n", {u"abc"}, 17},
        {u"ab\n\ncd", {u"ab", u"cd"}, 7 + 10 + 5},
        {u"a\rb", {u"ab"}, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        layout(c.text);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(layout_.height, c.height);
    }
    layout(u"ab\ncd");
    EXPECT_EQ(layout_.runs.items[1]->y, -10);
    EXPECT_EQ(layout_.toString(), "11.0x17.0\nab, 0.0, 0.0, 11.0\ncd, 0.0, -10.0, 11.0");
}

TEST_F(GlyphLayoutTest, KerningShortensTheStep) {
    layout(u"AV");
    ASSERT_EQ(layout_.runs.size, 1);
    EXPECT_EQ(layout_.runs.items[0]->xAdvances.toArray(), (std::vector<float>{0, 5, 5}));
    EXPECT_EQ(layout_.width, 10);
    EXPECT_EQ(layout_.glyphCount, 2);
}

TEST_F(GlyphLayoutTest, WrappingBreaksAtBlanksAndDropsThem) {
    struct Case {
        std::u16string text;
        float targetWidth;
        std::vector<std::u16string> lines;
        int32_t glyphCount;
    };
    const Case cases[] = {
        {u"ab cd", 12, {u"ab", u"cd"}, 4},             // the blank at the break is dropped
        {u"ab   cd", 18, {u"ab", u"cd"}, 4},           // so are several
        {u"abcdefgh", 20, {u"abc", u"def", u"gh"}, 8}, // a long word breaks after the last glyph that fits
        {u"abcdef", 1, {u"abc", u"def"}, 6},           // the target is raised to three blank advances
        {u"abc", 17, {u"abc"}, 3},                     // the last glyph ends exactly at the target
        {u"abc", 17.001f, {u"abc"}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        layout(c.text, c.targetWidth, LEFT, true);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(layout_.glyphCount, c.glyphCount);
    }
    layout(u"abcd", 18, LEFT, true);
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"abc", u"d"})); // 23 > 18 + epsilon
    EXPECT_EQ(layout_.runs.items[1]->y, -10);
    EXPECT_EQ(layout_.height, 17);
}

TEST_F(GlyphLayoutTest, TruncationEndsTheFirstOverflowingLineAndTheText) {
    layout(u"abcdef\nxyz", 20, LEFT, false, u"..");
    // ".." is 11 wide, so only "a" stays; the dots follow its picture's right edge.
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"a.."}));
    EXPECT_EQ(layout_.glyphCount, 3);
    EXPECT_EQ(layout_.width, 5 + 6 + 5);

    layout(u"abcdef", 10, LEFT, false, u"..");
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u".."}));

    // Short enough lines are left as they are.
    layout(u"ab\ncd", 20, LEFT, false, u"..");
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"ab", u"cd"}));
}

TEST_F(GlyphLayoutTest, AlignmentMovesLinesWithinTheTarget) {
    const std::pair<int32_t, float> cases[] = {{LEFT, 0}, {CENTER, 30}, {RIGHT, 60}, {LEFT | CENTER, 0}};
    data_.getGlyph(u'a')->width = 6;
    // Six letters and a seventh "a" whose picture ends at 6 * 6 + 4: width 40.
    data_.getGlyph(u'b')->width = 4;
    for (const auto &[halign, x] : cases) {
        SCOPED_TRACE(halign);
        layout(u"aaaaaab", 100, halign);
        EXPECT_EQ(layout_.width, 40);
        EXPECT_EQ(layout_.runs.items[0]->x, x);
    }
}

// A short wrapped text is aligned in the width asked for, not in the three blanks its lines may wrap at: a
// label laid out to its own width again (as Label does) stays where the first layout placed it.
TEST_F(GlyphLayoutTest, AWrappedTextIsAlignedInTheWidthAskedFor) {
    const std::pair<int32_t, float> cases[] = {{LEFT, 0}, {CENTER, 0}, {RIGHT, 0}};
    for (const auto &[halign, x] : cases) {
        SCOPED_TRACE(halign);
        layout(u"ok", 11, halign, true);
        EXPECT_EQ(layout_.width, 11);
        EXPECT_EQ(layout_.runs.items[0]->x, x);
    }
    // Its lines still wrap at three blanks (18), and are centred in the 11 asked for.
    layout(u"abcdef", 11, CENTER, true);
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"abc", u"def"}));
    EXPECT_EQ(layout_.runs.items[0]->x, (11 - 17) / 2.0f);
}

TEST_F(GlyphLayoutTest, MarkupTagsRecordColourChanges) {
    data_.markupEnabled = true;
    const int32_t F00 = static_cast<int32_t>(0xFF0000F0u);  // red F0, alpha FF, as ABGR
    const int32_t HALF = static_cast<int32_t>(0x80332211u); // "11223380"
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
        std::vector<int32_t> colors;
    };
    const Case cases[] = {
        {u"[RED]ab", {u"ab"}, {0, RED}},
        {u"a[RED]b[]c", {u"abc"}, {0, WHITE, 1, RED, 2, WHITE}},
        {u"a[]b", {u"ab"}, {0, WHITE}},
        {u"a[[b", {u"a[b"}, {0, WHITE}},
        {u"a[NOPE]b", {u"a[]b"}, {0, WHITE}}, // unknown name: drawn, capitals without glyphs skipped
        {u"a[#f00]b", {u"ab"}, {0, WHITE, 1, F00}},
        {u"a[#11223380]b", {u"ab"}, {0, WHITE, 1, HALF}},
        {u"a[#]b", {u"a[#]b"}, {0, WHITE}},
        {u"a[#123456789]b", {u"a[#]b"}, {0, WHITE}},
        {u"a[#12x]b", {u"a[#x]b"}, {0, WHITE}},
        {u"ab[RED]", {u"ab"}, {0, WHITE}},
        {u"a[", {u"a["}, {0, WHITE}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        layout(c.text);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(colors(), c.colors);
    }

    data_.markupEnabled = false;
    layout(u"[RED]a");
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"[]a"})); // no glyphs for the capitals
    EXPECT_EQ(colors(), (std::vector<int32_t>{0, WHITE}));
}

TEST_F(GlyphLayoutTest, ColoursStayOnTheirGlyphsWhenBlanksAreDroppedAtAWrap) {
    data_.markupEnabled = true;
    // The tag stood between the two dropped blanks: "c" is the first red glyph, "b" stays white.
    layout(u"ab [RED] cd", 18, LEFT, true);
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"ab", u"cd"}));
    EXPECT_EQ(colors(), (std::vector<int32_t>{0, WHITE, 2, RED}));

    // Trailing blanks dropped at the end of a line keep the first pair at glyph 0; "d" is red.
    layout(u"abc [RED]  \nd", 18, LEFT, true);
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"abc", u"d"}));
    EXPECT_EQ(colors(), (std::vector<int32_t>{0, WHITE, 3, RED}));
    EXPECT_EQ(layout_.glyphCount, 4);

    // Colours after the break move back by the dropped count.
    layout(u"ab  cd[RED]e", 18, LEFT, true);
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"ab", u"cde"}));
    EXPECT_EQ(colors(), (std::vector<int32_t>{0, WHITE, 4, RED}));

    // Two tags inside the dropped blanks: the later colour wins on the first glyph after them.
    static const Color blueish(0, 0, 0.5f, 1);
    Colors::put("BLUEISH", &blueish);
    layout(u"ab [RED] [BLUEISH]cd", 18, LEFT, true);
    EXPECT_EQ(colors(), (std::vector<int32_t>{0, WHITE, 2, Color(0, 0, 0.5f, 1).toIntBits()}));
}

TEST_F(GlyphLayoutTest, ARangeOutsideTheTextIsRefusedBeforeAnythingChanges) {
    layout(u"ab");
    for (auto [start, end] : {std::pair{-1, 1}, std::pair{0, 3}, std::pair{2, 1}}) {
        SCOPED_TRACE(start);
        EXPECT_THROW(layout_.setText(data_, u"ab", start, end, Color(1, 1, 1, 1), 0, LEFT, false, std::nullopt),
                     IndexException);
    }
    EXPECT_EQ(lines(), (std::vector<std::u16string>{u"ab"}));
}

TEST_F(GlyphLayoutTest, ResetReturnsRunsForReuse) {
    layout(u"ab\ncd");
    Ref<GlyphLayout::GlyphRun> first = layout_.runs.items[0];
    layout_.reset();
    EXPECT_EQ(layout_.runs.size, 0);
    EXPECT_EQ(first->glyphs.size, 0);
    EXPECT_EQ(layout_.height, 0);
    EXPECT_EQ(layout_.glyphCount, 0);
}

// Runs point at the font data's glyphs: a layout keeps data held by a reference alive until it is laid out
// again or reset, so its glyphs stay readable after every other holder is gone.
TEST_F(GlyphLayoutTest, ALayoutKeepsTheGlyphsOfDataItOutlives) {
    GlyphLayout kept;
    {
        Ref<BitmapFontData> data = make<BitmapFontData>();
        for (char16_t ch : std::u16string_view(u"xy")) {
            Ref<Glyph> glyph = make<Glyph>();
            glyph->id = ch;
            glyph->width = 5;
            glyph->xadvance = 6;
            data->setGlyph(ch, glyph);
        }
        kept.setText(*data, u"xy\nyx", 0, 5, Color(1, 1, 1, 1), 0, LEFT, false, std::nullopt);
    }
    ASSERT_EQ(kept.runs.size, 2);
    std::u16string text;
    for (int32_t i = 0; i < kept.runs.size; i++) {
        const auto &glyphs = kept.runs.items[static_cast<size_t>(i)]->glyphs;
        for (int32_t j = 0; j < glyphs.size; j++)
            text += static_cast<char16_t>(glyphs.items[static_cast<size_t>(j)]->id);
    }
    EXPECT_EQ(text, u"xyyx");
    EXPECT_EQ(kept.width, 11);
}

} // namespace
} // namespace vuz
