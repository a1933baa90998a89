#include "vuz/scenes/scene2d/ui/TextArea.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "support/ErrorMessage.h"
#include "support/scene/TextInputFixture.h"
#include "vuz/Input.h"

namespace vuz {
namespace {

using Keys = Input::Keys;
using test::errorMessageOf;
using test::StubDrawable;

// Copies only the first size entries, the ones in use, so that the result can be compared with a
// plain vector.
std::vector<int32_t> entries(const IntArray &array) {
    return std::vector<int32_t>(array.items.begin(), array.items.begin() + array.size);
}

// Areas 60 wide (ten glyphs of the fixed-width font) and three lines (30) high at (10, 20).
class TextAreaTest : public test::TextInputTest {
protected:
    // Not focused or drawn yet, for tests of the state before that.
    Ref<TextArea> area(std::string_view text = "", float height = 30) {
        return placed<TextArea>(text, 10, 20, 60, height);
    }
    // The area focused and drawn, so its lines are known.
    Ref<TextArea> shown(std::string_view text, float height = 30) {
        Ref<TextArea> made = area(text, height);
        focus(made);
        return made;
    }
};

// One text with the line breaks expected at a width of ten glyphs.
struct BreakCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    const char *text;
    // Pairs of start and end index, one pair per line, the end exclusive. Line feeds lie between
    // the pairs.
    std::vector<int32_t> lines;
    // Kept apart from the pairs because a trailing line feed adds a line that has no pair: "ab\n"
    // gives the single pair 0, 2 but two lines.
    int32_t lineCount;
};

class TextAreaBreakTest : public TextAreaTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(TextAreaBreakTest, LinesBreakAtLineFeedsAndWrapAtTheWidth) {
    const BreakCase &c = GetParam();
    Ref<TextArea> textArea = shown(c.text);
    EXPECT_EQ(entries(textArea->getLinesBreak()), c.lines);
    EXPECT_EQ(textArea->getLines(), c.lineCount);
}

// In "hello world again" the first ten glyphs reach into "world", so the line ends after the
// space, at 6. In "abcd,efgh,ijkl" the second comma is the tenth glyph and ends the line at 10. A
// word with no place to break is cut at ten glyphs. A carriage return and a line feed in a row end
// two lines, leaving an empty one between them.
INSTANTIATE_TEST_SUITE_P(
    Table, TextAreaBreakTest,
    ::testing::Values(BreakCase{"Empty", "", {}, 0}, BreakCase{"OneShortLine", "hello", {0, 5}, 1},
                      BreakCase{"AfterTheLastSpaceThatFits", "hello world again", {0, 6, 6, 12, 12, 17}, 3},
                      BreakCase{"AWordWiderThanTheArea", "abcdefghijklmn", {0, 10, 10, 14}, 2},
                      BreakCase{"ExactlyTheWidth", "abcdefghij", {0, 10}, 1},
                      BreakCase{"ATrailingLineFeed", "ab\n", {0, 2}, 2},
                      BreakCase{"AnEmptyLine", "a\n\nb", {0, 1, 2, 2, 3, 4}, 3},
                      BreakCase{"CarriageReturns", "a\r\nb", {0, 1, 2, 2, 3, 4}, 3},
                      BreakCase{"PunctuationBreaks", "abcd,efgh,ijkl", {0, 10, 10, 14}, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextAreaTest, AnInitialTextKeepsItsLineFeeds) {
    Ref<TextArea> textArea = area("a\nb");
    EXPECT_EQ(textArea->getText(), u"a\nb");
    focus(textArea);
    EXPECT_EQ(textArea->getLines(), 2);
    EXPECT_EQ(textArea->getCursorLine(), 0);
}

TEST_F(TextAreaTest, TheCursorAfterATrailingLineFeedSitsOnTheExtraLine) {
    Ref<TextArea> textArea = shown("ab\n");
    press({Keys::CONTROL_LEFT}, Keys::END);
    EXPECT_EQ(textArea->getCursorPosition(), 3);
    EXPECT_EQ(textArea->getCursorLine(), 1);
    // The cursor's y is measured down from the top to the bottom of its line: two lines of 10.
    EXPECT_EQ(textArea->getCursorY(), -20);
    EXPECT_EQ(textArea->getCursorX(), 0);
}

TEST_F(TextAreaTest, UpAndDownKeepTheColumnAcrossAShortLine) {
    Ref<TextArea> textArea = shown("abcdefgh\nab\nabcdefgh");
    textArea->setCursorPosition(5);
    std::vector<int32_t> cursors;
    for (int key : {Keys::DOWN, Keys::DOWN, Keys::UP, Keys::UP}) {
        press(key);
        cursors.push_back(textArea->getCursorPosition());
    }
    // The lines start at 0, 9 and 12. Column 5 does not fit into "ab", so the cursor stops at its
    // end, 11, but column 5 is remembered and gives 12 + 5 = 17 on the last line.
    EXPECT_EQ(cursors, (std::vector<int32_t>{11, 17, 11, 5}));

    // A horizontal key forgets the column.
    press(Keys::DOWN);
    press(Keys::LEFT);
    press(Keys::DOWN);
    // LEFT moved from 11 to 10, which is column 1, so DOWN lands on 12 + 1.
    EXPECT_EQ(textArea->getCursorPosition(), 13);
    EXPECT_EQ(textArea->getCursorLine(), 2);

    // Past the first and the last line the cursor goes to the ends.
    press(Keys::DOWN);
    EXPECT_EQ(textArea->getCursorPosition(), 20);
    for (int i = 0; i < 3; i++)
        press(Keys::UP);
    EXPECT_EQ(textArea->getCursorPosition(), 0);
    EXPECT_EQ(textArea->getCursorLine(), 0);
}

TEST_F(TextAreaTest, ShiftWithUpAndDownSelectsFromTheOldCursor) {
    Ref<TextArea> textArea = shown("abcdefgh\nab\nabcdefgh");
    textArea->setCursorPosition(2);
    press({Keys::SHIFT_LEFT}, Keys::DOWN);
    // The selection runs from the old cursor 2 to column 2 of the next line, 9 + 2 = 11. UP
    // without shift then drops it.
    EXPECT_EQ(textArea->getSelection(), u"cdefgh\nab");
    press(Keys::UP);
    EXPECT_FALSE(textArea->hasSelection());
}

TEST_F(TextAreaTest, HomeAndEndStayOnTheLineUnlessControlIsHeld) {
    Ref<TextArea> textArea = shown("abcdefgh\nabcd\nabcdefgh");
    textArea->setCursorPosition(10);
    press(Keys::RIGHT);
    press(Keys::HOME);
    // The second line covers 9 to 13, while the text ends at 22.
    EXPECT_EQ(textArea->getCursorPosition(), 9);
    press(Keys::END);
    EXPECT_EQ(textArea->getCursorPosition(), 13);
    press({Keys::CONTROL_LEFT}, Keys::HOME);
    EXPECT_EQ(textArea->getCursorPosition(), 0);
    press({Keys::CONTROL_LEFT}, Keys::END);
    EXPECT_EQ(textArea->getCursorPosition(), 22);
}

TEST_F(TextAreaTest, EnterTypesALineFeedAndTabMovesTheFocusOn) {
    Ref<TextArea> textArea = shown("ab");
    Ref<TextField> below = placed<TextField>("next", 10, 0, 60, 20);
    textArea->setCursorPosition(1);
    // Both characters arrive as line feeds, and the cursor moves from 1 to 3.
    type(u"\n\r");
    EXPECT_EQ(textArea->getText(), u"a\n\nb");
    // Works out the lines for the new text before the cursor's line is read.
    textArea->draw(*batch, 1);
    EXPECT_EQ(textArea->getCursorLine(), 2);
    type(u"\t");
    EXPECT_EQ(stage->getKeyboardFocus(), below.get());
    EXPECT_EQ(textArea->getText(), u"a\n\nb");
}

TEST_F(TextAreaTest, TheShownLinesFollowTheCursor) {
    Ref<TextArea> textArea = area("1\n2\n3\n4\n5\n6");
    EXPECT_EQ(textArea->getLinesShowing(), 3);
    focus(textArea);
    press({Keys::CONTROL_LEFT}, Keys::END);
    EXPECT_EQ(textArea->getCursorLine(), 5);
    EXPECT_EQ(textArea->getFirstLineShowing(), 3);
    EXPECT_EQ(textArea->getCursorY(), -30);
    press(Keys::UP);
    press(Keys::UP);
    EXPECT_EQ(textArea->getFirstLineShowing(), 3);
    press(Keys::UP);
    EXPECT_EQ(textArea->getCursorLine(), 2);
    EXPECT_EQ(textArea->getFirstLineShowing(), 2);

    // Lower than one line, the area still shows the cursor's line.
    Ref<TextArea> low = shown("1\n2\n3", 5);
    // A height of 5 holds no full line of 10, so the count is 0 and the cursor's own line becomes
    // the first one shown.
    EXPECT_EQ(low->getLinesShowing(), 0);
    press({Keys::CONTROL_LEFT}, Keys::END);
    EXPECT_EQ(low->getFirstLineShowing(), 2);
}

TEST_F(TextAreaTest, ATapPlacesTheCursorOnTheLineUnderIt) {
    Ref<TextArea> textArea = shown("abcdefgh\nab\nabcdefgh");
    // Line 1 spans y 10..20 from the top; x 8 is nearer the boundary after its first glyph.
    touchDown(10 + 8, 20 + 30 - 15);
    touchUp(10 + 8, 20 + 30 - 15);
    EXPECT_EQ(textArea->getCursorLine(), 1);
    EXPECT_EQ(textArea->getCursorPosition(), 10);
    // Lets time pass so that the second tap is not taken as part of a double tap.
    app.clock().advance(std::chrono::seconds(1));
    touchDown(10 + 59, 20 + 2);
    touchUp(10 + 59, 20 + 2);
    EXPECT_EQ(textArea->getCursorLine(), 2);
    // An x of 59 lies past the eight glyphs, 48 wide, so the cursor goes to the line's end.
    EXPECT_EQ(textArea->getCursorPosition(), 20);
}

TEST_F(TextAreaTest, AWordJumpStopsAtASoftLineEnd) {
    Ref<TextArea> textArea = shown("abcdefghijklmn");
    textArea->setCursorPosition(0);
    press({Keys::CONTROL_LEFT}, Keys::RIGHT);
    // There is no space to stop at, yet the jump ends where the line wraps, at 10, and not at the
    // text's end, 14.
    EXPECT_EQ(textArea->getCursorPosition(), 10);
}

TEST_F(TextAreaTest, PreferredHeightCountsRowsAndTheBackground) {
    Ref<TextArea> textArea = area();
    EXPECT_EQ(textArea->getPrefHeight(), 9) << "cap height minus the descent once";
    textArea->setPrefRows(2.5f);
    EXPECT_EQ(textArea->getPrefHeight(), 25);
    style->background = make<StubDrawable>(2, 0, 4, 0, 0, 0);
    textArea->setPrefRows(3);
    // Three rows of 10 plus the background's vertical margins, 2 and 4.
    EXPECT_EQ(textArea->getPrefHeight(), 36);
    // The area sees a change in its style without another setStyle(). The minimum height of 50 now
    // exceeds the 36.
    style->background = make<StubDrawable>(2, 0, 4, 0, 0, 50);
    EXPECT_EQ(textArea->getPrefHeight(), 50);
    EXPECT_EQ(errorMessageOf([&] { textArea->setStyle(nullptr); }), "style cannot be null.");
}

TEST_F(TextAreaTest, DrawingPutsTheCursorAndTheSelectionOnTheirLines) {
    Ref<TextArea> textArea = shown("abcdefgh\nab\nabcdefgh");
    textArea->setSelection(6, 14);
    // Drops what was recorded while the area was first shown, so that only the draw below counts.
    cursor->draws.clear();
    selection->draws.clear();
    textArea->draw(*batch, 1);
    // The content box's top is at 50; each line is 10 high.
    std::vector<std::vector<float>> boxes;
    for (const Rectangle &r : selection->draws)
        boxes.push_back({r.x, r.y, r.width, r.height});
    EXPECT_EQ(boxes, (std::vector<std::vector<float>>{{10 + 36, 40, 12, 10}, {10, 30, 12, 10}, {10, 20, 12, 10}}));
    ASSERT_EQ(cursor->draws.size(), 1u);
    // The cursor is at the selection's end, 14, which is column 2 of the last line.
    EXPECT_EQ(cursor->draws[0].x, 10 + 12);
    EXPECT_EQ(cursor->draws[0].y, 20);
    EXPECT_EQ(cursor->draws[0].height, 10);
}

TEST_F(TextAreaTest, AnEmptyAreaKeepsItsCursorOnTheFirstLine) {
    Ref<TextArea> textArea = shown("");
    EXPECT_EQ(textArea->getLines(), 0);
    press(Keys::DOWN);
    press(Keys::DOWN);
    EXPECT_EQ(textArea->getCursorLine(), 0) << "never line -1";
    EXPECT_EQ(textArea->getCursorPosition(), 0);
    textArea->draw(*batch, 1);
    EXPECT_EQ(textArea->getCursorX(), 0);
    press(Keys::UP);
    type(u"a");
    textArea->draw(*batch, 1);
    EXPECT_EQ(textArea->getCursorLine(), 0);
    EXPECT_EQ(textArea->getCursorPosition(), 1);
}

TEST_F(TextAreaTest, OnASoftWrapTheCursorKeepsTheLineItCameFrom) {
    Ref<TextArea> textArea = shown("hello world again");
    press(Keys::END);
    EXPECT_EQ(textArea->getCursorPosition(), 6);
    EXPECT_EQ(textArea->getCursorLine(), 0) << "the end of the first line";
    press(Keys::RIGHT);
    EXPECT_EQ(textArea->getCursorPosition(), 6);
    EXPECT_EQ(textArea->getCursorLine(), 1) << "the same index, now the start of the second line";
    press(Keys::RIGHT);
    EXPECT_EQ(textArea->getCursorPosition(), 7);
    press(Keys::LEFT);
    press(Keys::LEFT);
    EXPECT_EQ(textArea->getCursorPosition(), 6);
    EXPECT_EQ(textArea->getCursorLine(), 0);
    EXPECT_EQ(textArea->getCursorX(), 36);

    // Pasted line feeds stay in an area's text.
    textArea->paste(u"x\ny", false);
    EXPECT_EQ(textArea->getText(), u"hello x\nyworld again");
}

} // namespace
} // namespace vuz
