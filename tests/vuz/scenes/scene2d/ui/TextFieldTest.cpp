/*
 * Drives a text field through the stage, the clipboard, a controllable clock and a recording
 * batch, and checks its text, cursor, selection, scrolling, drawing and focus. Most tests place a
 * field at (10, 20) with a font whose glyphs are all 6 wide, so expected positions are multiples
 * of 6. Input goes in as touches, held keys or typed characters, and results are read back from
 * the field or from drawables that record their draws. The focus helper also draws the field, so
 * recorded draws are cleared wherever an exact count matters. The last fixture builds fields from
 * a skin file instead.
 */
#include "vuz/scenes/scene2d/ui/TextField.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/scene/Changes.h"
#include "support/scene/SkinFixture.h"
#include "support/scene/TextInputFixture.h"
#include "vuz/Input.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/ChangeListener.h"
#include "vuz/scenes/scene2d/utils/FocusListener.h"
#include "vuz/utils/Clipboard.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using Keys = Input::Keys;
using test::Changes;
using test::errorMessageOf;
using test::StubDrawable;

// Collects the characters reported to the listener in order, so a test can tell a refused
// character from one that was handled.
class TypedLog : public Object, public TextField::TextFieldListener {
public:
    std::u16string typed;
    void keyTyped(TextField &, char16_t c) override { typed += c; }
};

// Flattening a box into a vector lets one EXPECT_EQ compare all four numbers and print them on
// failure.
std::vector<float> fieldBox(float x, float y, float width, float height) {
    return {x, y, width, height};
}
std::vector<float> fieldBox(const Rectangle &r) {
    return fieldBox(r.x, r.y, r.width, r.height);
}

// Records the colour the message text is drawn in.
class ProbeField : public TextField {
public:
    using TextField::TextField;
    // Stays empty until the message is drawn, so an empty value after a draw means that no message
    // was shown.
    std::optional<Color> messageColor;
    // The font's colour is read before the base class draws, because it is the colour in force at
    // the time of the call.
    void drawMessageText(Batch &batch, BitmapFont &font, float x, float y, float maxWidth) override {
        messageColor = font.getColor();
        TextField::drawMessageText(batch, font, x, y, maxWidth);
    }
};

// Refuses to take the keyboard focus.
class RefuseFocus : public FocusListener {
public:
    int asked = 0;
    void keyboardFocusChanged(FocusEvent &event, Actor *, bool focused) override {
        // The loss of focus passes through uncounted and uncancelled; only an attempt to give the
        // focus is refused.
        if (!focused) return;
        asked++;
        event.cancel();
    }
};

// Fields 60 wide (ten glyphs of the fixed-width font) and 20 high.
class TextFieldTest : public test::TextInputTest {
protected:
    template <class T = TextField> Ref<T> field(std::string_view text = "", float x = 10, float y = 20) {
        return placed<T>(text, x, y, 60, 20);
    }
    // A tap at glyph boundary index + 1/3 (so the cursor lands on index) of a field at (10, 20).
    void tap(int index) {
        // For index 5 this gives 10 + 30 + 2 = 42, which is 32 inside the field and rounds down to
        // boundary 5.
        float x = 10 + test::MONO_ADVANCE * static_cast<float>(index) + 2;
        touchDown(x, 30);
        touchUp(x, 30);
    }
};

TEST_F(TextFieldTest, TheDisplayTextShowsMissingGlyphsAsSpacesAndEveryGlyphHasItsX) {
    Ref<TextField> empty = field();
    // A text of n characters has n + 1 positions, the last being its right end, so even an empty
    // text has the single position 0.
    EXPECT_EQ(empty->getGlyphPositions().size, 1);
    EXPECT_EQ(empty->getGlyphPositions().get(0), 0);
    EXPECT_EQ(empty->getCursorPosition(), 0);

    Ref<TextField> kept = field();
    // Must come before setText, because characters are filtered as the text goes in. The text then
    // keeps the tilde and only the display text replaces it, with a space that takes a full
    // glyph's width.
    kept->setOnlyFontChars(false);
    kept->setText(u"Ab~c");
    EXPECT_EQ(kept->getText(), u"Ab~c");
    EXPECT_EQ(kept->getDisplayText(), u"Ab c");
    const FloatArray &positions = kept->getGlyphPositions();
    ASSERT_EQ(positions.size, 5);
    for (int32_t i = 0; i < 5; i++)
        EXPECT_EQ(positions.get(i), 6.0f * static_cast<float>(i)) << i;

    Ref<TextField> filtered = field("Ab~c");
    EXPECT_EQ(filtered->getText(), u"Abc") << "only the font's characters are accepted";
    // The cursor of a new field is at the start, so the paste lands before the existing text, and
    // the bar, which the font lacks, is dropped.
    filtered->paste(u"x|y", false);
    EXPECT_EQ(filtered->getText(), u"xyAbc");
}

TEST_F(TextFieldTest, SetTextFiltersLikeAPasteAndMovesTheCursorToTheStart) {
    Ref<TextField> textField = field("hello");
    Ref<Changes> changes = make<Changes>();
    textField->addListener(changes);
    // Leaves the cursor at 3, the end of the selection, so a call that wrongly reset the field
    // would show in both checks below.
    textField->setSelection(1, 3);
    textField->setText("hello");
    EXPECT_EQ(textField->getSelection(), u"el") << "an equal text changes nothing";
    EXPECT_EQ(textField->getCursorPosition(), 3);

    textField->setText("world");
    EXPECT_FALSE(textField->hasSelection());
    EXPECT_EQ(textField->getCursorPosition(), 0);
    EXPECT_EQ(changes->count, 0) << "programmatic changes are silent by default";

    textField->setTextFieldFilter(make<TextField::TextFieldFilter::DigitsOnlyFilter>());
    textField->setText("a1b2");
    EXPECT_EQ(textField->getText(), u"12");

    textField->setProgrammaticChangeEvents(true);
    // The listener counts the event even when it cancels it, so the vetoed change still brings the
    // count to 1.
    changes->cancel = true;
    textField->setText("345");
    EXPECT_EQ(changes->count, 1);
    EXPECT_EQ(textField->getText(), u"12") << "a vetoed change restores the text";
    changes->cancel = false;
    textField->appendText(u"6");
    EXPECT_EQ(textField->getText(), u"126");
    EXPECT_EQ(changes->count, 2);
}

TEST_F(TextFieldTest, APasteNeverGoesPastTheMaximumLength) {
    Ref<TextField> textField = field();
    textField->setMaxLength(5);
    // Only the first five of the eight characters fit; the rest are cut off instead of the whole
    // paste being refused.
    textField->paste(u"abcdefgh", false);
    EXPECT_EQ(textField->getText(), u"abcde");
    EXPECT_EQ(textField->getCursorPosition(), 5);
    focus(textField);
    type(u"z");
    EXPECT_EQ(textField->getText(), u"abcde") << "a sixth typed character is ignored";

    // Over a selection the selected characters make room.
    textField->setSelection(1, 3);
    // Removing "bc" leaves three characters and so room for two of the five pasted: "xy" goes in
    // at 1 and the cursor ends at 1 + 2 = 3.
    textField->paste(u"xyz12", false);
    EXPECT_EQ(textField->getText(), u"axyde");
    EXPECT_EQ(textField->getCursorPosition(), 3);

    // A text already longer than a lowered maximum takes nothing more.
    textField->setMaxLength(3);
    // With five characters and a maximum of 3 the room left is negative, which must count as none;
    // the existing text is not shortened either.
    textField->paste(u"q", false);
    EXPECT_EQ(textField->getText(), u"axyde");

    // Through the clipboard shortcut.
    textField->setMaxLength(7);
    clipboard().setContents("0123456789");
    // Five characters with a maximum of 7 leave room for two, so only "01" is taken from the
    // clipboard.
    textField->setCursorPosition(5);
    press({Keys::CONTROL_LEFT}, Keys::V);
    EXPECT_EQ(textField->getText(), u"axyde01");
}

TEST_F(TextFieldTest, PastingOverASelectionWithEventsFiresForTheRemovalAndTheInsertion) {
    Ref<TextField> textField = field("abcdef");
    Ref<Changes> changes = make<Changes>();
    textField->addListener(changes);
    focus(textField);
    textField->setSelection(1, 4);
    clipboard().setContents("XY");
    // The removal of "bcd" and the insertion of "XY" are separate changes, hence the count of 2
    // below.
    press({Keys::CONTROL_LEFT}, Keys::V);
    EXPECT_EQ(textField->getText(), u"aXYef");
    EXPECT_EQ(textField->getCursorPosition(), 3);
    EXPECT_EQ(changes->count, 2);

    // A vetoed paste keeps the old text, and the cursor stays inside it.
    changes->cancel = true;
    // Position 5 is the end of "aXYef", so a cursor advanced by the vetoed paste would end up
    // beyond the text.
    textField->setCursorPosition(5);
    textField->paste(u"123", true);
    EXPECT_EQ(textField->getText(), u"aXYef");
    EXPECT_EQ(textField->getCursorPosition(), 5);
}

TEST_F(TextFieldTest, APasswordFieldNeverShowsNorCopiesItsText) {
    Ref<TextField> textField = field("secret");
    focus(textField);
    textField->setPasswordMode(true);
    // Only the display text is masked; getText still returns the real characters, as the check
    // after typing shows.
    EXPECT_EQ(textField->getDisplayText(), std::u16string(6, TextField::BULLET));
    textField->setCursorPosition(6);
    type(u"!");
    EXPECT_EQ(textField->getText(), u"secret!");
    EXPECT_EQ(textField->getDisplayText(), std::u16string(7, TextField::BULLET));
    textField->setPasswordCharacter(u'*');
    EXPECT_EQ(textField->getDisplayText(), u"*******");
    textField->setPasswordCharacter(u'|');
    EXPECT_EQ(textField->getDisplayText(), u"       ") << "a mask the font lacks shows as spaces";

    // This known content would be overwritten by any copy or cut that got through, whether from a
    // shortcut or from a direct call.
    clipboard().setContents("before");
    textField->selectAll();
    press({Keys::CONTROL_LEFT}, Keys::C);
    press({Keys::CONTROL_LEFT}, Keys::INSERT);
    press({Keys::CONTROL_LEFT}, Keys::X);
    press({Keys::SHIFT_LEFT}, Keys::FORWARD_DEL);
    textField->copy();
    textField->cut();
    EXPECT_EQ(clipboard().getContents(), "before");
    EXPECT_EQ(textField->getText(), u"secret!");

    // Only mask glyphs reach the batch: one quad per character, whatever the text.
    textField->setPasswordCharacter(u'*');
    // Earlier batch calls are dropped so that the count below covers this one draw.
    batch->calls.clear();
    textField->draw(*batch, 1);
    int quads = 0;
    // A quad is counted as 20 recorded floats, so seven mask glyphs sent together make 140 floats
    // and count as 7. Calls whose argument count is not a multiple of 20 are passed over.
    for (const auto &call : batch->draws())
        if (call.args.size() % 20 == 0) quads += static_cast<int>(call.args.size() / 20);
    EXPECT_EQ(quads, 7);

    textField->setPasswordCharacter(TextField::BULLET);
    Ref<BitmapFont> plain = test::monoFont(page, false);
    style->font = plain;
    // The display text depends on which glyphs the font has, so it is checked again once the style
    // with the new font is set.
    textField->setStyle(style);
    EXPECT_EQ(textField->getDisplayText(), u"       ") << "a font without the bullet shows spaces";
}

TEST_F(TextFieldTest, TypingPastTheRightEdgeScrollsAndDeletingScrollsBack) {
    Ref<TextField> textField = field();
    focus(textField);
    // Fifteen glyphs are 90 wide in a field of 60, so the text shifts left by 30, which hides the
    // first 30 / 6 = 5 glyphs.
    type(u"abcdefghijklmno");
    textField->draw(*batch, 1);
    EXPECT_EQ(textField->getRenderOffset(), -30) << "the glyph after the cursor stays in view";
    EXPECT_EQ(textField->getVisibleTextStart(), 5);
    EXPECT_EQ(textField->getVisibleTextEnd(), 15);

    // Deleting the last three characters leaves 72 units of text, so the shift shrinks to 72 - 60
    // = 12 and two glyphs stay hidden.
    textField->setSelection(12, 15);
    type(u"\x7f");
    EXPECT_EQ(textField->getText(), u"abcdefghijkl");
    textField->draw(*batch, 1);
    EXPECT_EQ(textField->getRenderOffset(), -12) << "no empty space on the right while text hides on the left";
    EXPECT_EQ(textField->getVisibleTextStart(), 2);

    // A backspace resets the scroll; the draw scrolls just far enough for the cursor.
    type(u"\b");
    EXPECT_EQ(textField->getRenderOffset(), 0);
    textField->draw(*batch, 1);
    // Eleven characters are 66 wide, 6 more than the field.
    EXPECT_EQ(textField->getRenderOffset(), -6);

    textField->setCursorPosition(0);
    textField->draw(*batch, 1);
    EXPECT_EQ(textField->getVisibleTextStart(), 0);
}

TEST_F(TextFieldTest, AlignmentPlacesTheTextAndCentringRoundsToAWholeUnit) {
    struct Case {
        // The text is 18 wide. In a field of 61, centring gives (61 - 18) / 2 = 21.5, rounded up
        // to 22, and right alignment gives 61 - 18 = 43. A width of 60 centres to exactly 21.
        int32_t align;
        float width, offset;
    } cases[] = {{8, 61, 0}, {1, 61, 22}, {1, 60, 21}, {16, 61, 43}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.align);
        Ref<TextField> textField = field("abc");
        textField->setWidth(c.width);
        textField->setAlignment(c.align);
        textField->draw(*batch, 1);
        EXPECT_EQ(textField->getTextOffset(), c.offset);
    }
}

TEST_F(TextFieldTest, LettersAndWordsUnderAnX) {
    Ref<TextField> textField = field("foo bar9.x");
    struct Case {
        // The x counts from the field's left edge and goes to the nearest glyph boundary, with a
        // tie going right: 32 / 6 is about 5.3 and gives 5, while 33 / 6 = 5.5 gives 6. Values
        // outside the text are held to 0 and 10.
        float x;
        int32_t letter;
    } letters[] = {{-5, 0}, {2, 0}, {3, 1}, {4, 1}, {32, 5}, {33, 6}, {59, 10}, {500, 10}};
    for (const Case &c : letters)
        EXPECT_EQ(textField->letterUnderCursor(c.x), c.letter) << c.x;

    struct Word {
        // A position just after a word still belongs to it, so 3 gives "foo" and 8 gives "bar9".
        // At or past the end the pair is reversed, the text length and 0; setSelection puts its
        // ends in order, so such a pair selects everything.
        int32_t at, left, right;
    } words[] = {{0, 0, 3}, {2, 0, 3}, {3, 0, 3}, {5, 4, 8}, {8, 4, 8}, {9, 9, 10}, {10, 10, 0}, {11, 10, 0}};
    for (const Word &w : words) {
        std::pair<int32_t, int32_t> word = textField->wordUnderCursor(w.at);
        EXPECT_EQ(word, std::make_pair(w.left, w.right)) << w.at;
    }
}

TEST_F(TextFieldTest, RepeatedTapsSelectAWordThenAllThenNothing) {
    Ref<TextField> textField = field("foo bar9 baz");
    // The clock does not move between taps, so they form one series. It repeats every four taps:
    // the fourth clears the selection, the fifth acts like the first and the sixth like the
    // second.
    const char16_t *expected[] = {u"", u"bar9", u"foo bar9 baz", u"", u"", u"bar9"};
    for (int taps = 1; taps <= 6; taps++) {
        tap(5);
        EXPECT_EQ(textField->getSelection(), expected[taps - 1]) << taps << " taps";
    }
    EXPECT_EQ(stage->getKeyboardFocus(), textField.get());
    EXPECT_TRUE(app.input().isOnscreenKeyboardVisible());

    // Past the end a double tap selects the whole text.
    Ref<TextField> other = field("ab cd", 10, 100);
    // 65 is 55 inside the field while the text is only 30 wide, so the letter found is the text
    // length, 5.
    touchDown(65, 110);
    touchUp(65, 110);
    touchDown(65, 110);
    touchUp(65, 110);
    EXPECT_EQ(other->getSelection(), u"ab cd");
}

TEST_F(TextFieldTest, DraggingSelectsFromTheTouchDownLetterToTheFinger) {
    Ref<TextField> textField = field("abcdefgh");
    // The touch goes down 14 inside the field, nearest boundary 2, and is dragged to 38, nearest
    // boundary 6, which selects characters 2 to 5.
    touchDown(10 + 12 + 2, 30);
    touchDragged(10 + 36 + 2, 30);
    touchUp(10 + 36 + 2, 30);
    EXPECT_EQ(textField->getSelection(), u"cdef");
    EXPECT_EQ(textField->getCursorPosition(), 6);

    // The right mouse button places no cursor.
    app.clock().advance(1s);
    // False means that the touch was not handled, unlike the touch on the disabled field below,
    // which is consumed.
    EXPECT_FALSE(touchDown(10 + 2, 30, 0, 1));
    touchUp(10 + 2, 30, 0, 1);
    EXPECT_EQ(textField->getSelection(), u"cdef");

    // A touch on a disabled field is taken without effect.
    app.clock().advance(1s);
    textField->setDisabled(true);
    EXPECT_TRUE(touchDown(10 + 2, 30));
    touchUp(10 + 2, 30);
    EXPECT_EQ(textField->getSelection(), u"cdef");
}

// The modifiers are held down while the key is pressed.
struct Stroke {
    std::vector<int> modifiers;
    int key;
};

// One row of the key table: the text and cursor to start from, the strokes to send in order, and
// the cursor and selected text expected after the last one. An empty selection string means that
// nothing is selected.
struct KeyCase {
    // Also becomes the test's name, so it must be unique in the table and made of letters and
    // digits that GoogleTest accepts.
    const char *name;
    const char16_t *text;
    int32_t cursor;
    bool password;
    std::vector<Stroke> strokes;
    int32_t expectedCursor;
    const char16_t *selection;
};

// Joins the fixture with the parameter interface, so the table rows can use the same field, focus
// and key helpers.
class TextFieldKeyTest : public TextFieldTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TextFieldKeyTest, CursorKeysMoveSelectAndJump) {
    const KeyCase &c = GetParam();
    Ref<TextField> textField = field();
    textField->setText(c.text);
    textField->setPasswordMode(c.password);
    focus(textField);
    // Set after the text, because setText moves the cursor back to the start.
    textField->setCursorPosition(c.cursor);
    for (const Stroke &stroke : c.strokes)
        press(stroke.modifiers, stroke.key);
    EXPECT_EQ(textField->getCursorPosition(), c.expectedCursor);
    EXPECT_EQ(textField->getSelection(), c.selection);
}

// The right control key is used here and the left one in the clipboard tests above, so both are
// covered.
const int SHIFT = Keys::SHIFT_LEFT, CTRL = Keys::CONTROL_RIGHT;
// A selection keeps the end where it began while the cursor moves. Two shifted steps right from 1
// reach 3, and one back leaves 1 to 2, "b". An unshifted left after two shifted ones moves on from
// the cursor, 1 to 0, instead of stopping at an edge of the selection. In password mode a control
// jump goes one character, not one word.
INSTANTIATE_TEST_SUITE_P(
    Table, TextFieldKeyTest,
    ::testing::Values(
        KeyCase{"ShiftLeftSelectsTheCharacterBefore", u"abcdef", 3, false, {{{SHIFT}, Keys::LEFT}}, 2, u"c"},
        KeyCase{"ShiftLeftAgainExtends", u"abcdef", 3, false, {{{SHIFT}, Keys::LEFT}, {{SHIFT}, Keys::LEFT}}, 1, u"bc"},
        KeyCase{"LeftAloneDropsTheSelection",
                u"abcdef",
                3,
                false,
                {{{SHIFT}, Keys::LEFT}, {{SHIFT}, Keys::LEFT}, {{}, Keys::LEFT}},
                0,
                u""},
        KeyCase{"ShiftRightThenShiftLeftShrinks",
                u"abcdef",
                1,
                false,
                {{{SHIFT}, Keys::RIGHT}, {{SHIFT}, Keys::RIGHT}, {{SHIFT}, Keys::LEFT}},
                2,
                u"b"},
        KeyCase{"ShiftHomeSelectsToTheStart", u"abcdef", 3, false, {{{SHIFT}, Keys::HOME}}, 0, u"abc"},
        KeyCase{"ShiftEndSelectsToTheEnd", u"abcdef", 3, false, {{{SHIFT}, Keys::END}}, 6, u"def"},
        KeyCase{"HomeAndEnd", u"abcdef", 3, false, {{{}, Keys::HOME}, {{}, Keys::END}}, 6, u""},
        KeyCase{"CtrlLeftJumpsOverLettersAndDigits", u"foo bar9", 8, false, {{{CTRL}, Keys::LEFT}}, 4, u""},
        KeyCase{"CtrlRightJumpsToTheWordEnd", u"foo bar9", 0, false, {{{CTRL}, Keys::RIGHT}}, 3, u""},
        KeyCase{"CtrlShiftLeftSelectsAWord", u"foo bar9", 8, false, {{{CTRL, SHIFT}, Keys::LEFT}}, 4, u"bar9"},
        KeyCase{"CtrlLeftInPasswordModeMovesOne", u"foo bar9", 8, true, {{{CTRL}, Keys::LEFT}}, 7, u""},
        KeyCase{"CtrlASelectsAll", u"foo", 1, false, {{{CTRL}, Keys::A}}, 3, u"foo"},
        KeyCase{"LeftAtTheStartStaysInside", u"ab", 0, false, {{{}, Keys::LEFT}}, 0, u""},
        KeyCase{"RightAtTheEndStaysInside", u"ab", 2, false, {{{}, Keys::RIGHT}}, 2, u""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextFieldTest, MoveCursorKeepsTheCursorInsideTheText) {
    Ref<TextField> textField = field("ab cd");
    struct Case {
        int32_t from;
        bool forward, jump;
        int32_t to;
    } cases[] = {{0, false, false, 0}, {0, false, true, 0}, {5, true, false, 5},
                 {5, true, true, 5},   {4, true, true, 5},  {1, false, true, 0}};
    for (const Case &c : cases) {
        textField->setCursorPosition(c.from);
        // Called directly, without the key handling, so the method itself has to keep the cursor
        // between 0 and 5.
        textField->moveCursor(c.forward, c.jump);
        EXPECT_EQ(textField->getCursorPosition(), c.to) << c.from << (c.forward ? " forward" : " back");
    }
}

TEST_F(TextFieldTest, CutCopyAndUndoThroughTheKeyboard) {
    Ref<TextField> textField = field();
    focus(textField);
    type(u"ab");
    // The pause splits the typing into two bursts, which makes "ab" the text that undo goes back
    // to.
    app.clock().advance(1s);
    type(u"cd");
    textField->setSelection(1, 3);
    press({CTRL}, Keys::C);
    EXPECT_EQ(clipboard().getContents(), "bc");
    press({CTRL}, Keys::X);
    EXPECT_EQ(textField->getText(), u"ad");
    EXPECT_EQ(textField->getCursorPosition(), 1);

    // Undo returns to the text before the last burst of typing; a second undo comes back.
    press({CTRL}, Keys::Z);
    // The cut made no undo point of its own; otherwise this would bring back "abcd".
    EXPECT_EQ(textField->getText(), u"ab");
    // There is a single saved text, and undo swaps it with the current one, so repeated undos
    // alternate between "ab" and "ad".
    press({CTRL}, Keys::Z);
    EXPECT_EQ(textField->getText(), u"ad");
    press({CTRL}, Keys::Z);
    EXPECT_EQ(textField->getText(), u"ab");
}

TEST_F(TextFieldTest, BackspaceAndDeleteRemoveOneCharacterOrTheSelection) {
    Ref<TextField> textField = field("abcd");
    Ref<TypedLog> typed = make<TypedLog>();
    textField->setTextFieldListener(typed);
    focus(textField);
    textField->setCursorPosition(0);
    type(u"\b");
    EXPECT_EQ(textField->getText(), u"abcd");
    EXPECT_EQ(textField->getCursorPosition(), 0);
    type(u"\x7f");
    EXPECT_EQ(textField->getText(), u"bcd");
    textField->setSelection(1, 3);
    type(u"\b");
    EXPECT_EQ(textField->getText(), u"b");
    EXPECT_EQ(textField->getCursorPosition(), 1);
    // The first backspace, at the start of the text, removed nothing but is still reported.
    EXPECT_EQ(typed->typed, u"\b\x7f\b");

    // A refused character changes nothing and is not reported.
    textField->setTextFieldFilter(make<TextField::TextFieldFilter::DigitsOnlyFilter>());
    // The filter judges only what is typed: the x is refused, the 7 goes in, and the b already
    // there stays.
    type(u"x7");
    EXPECT_EQ(textField->getText(), u"b7");
    EXPECT_EQ(typed->typed, u"\b\x7f\b7");

    // A single-line field takes no line feed; other control characters are not consumed.
    type(u"\n");
    EXPECT_EQ(textField->getText(), u"b7");
    // False tells the caller that the character is still free for others to handle.
    EXPECT_FALSE(stage->keyTyped(u'\x01'));

    // A vetoed change puts the cursor back.
    Ref<Changes> changes = make<Changes>();
    changes->cancel = true;
    textField->addListener(changes);
    type(u"5");
    EXPECT_EQ(textField->getText(), u"b7");
    EXPECT_EQ(textField->getCursorPosition(), 2);

    // Without focus nothing is typed.
    stage->setKeyboardFocus(nullptr);
    EXPECT_FALSE(stage->keyTyped(u'1'));
}

TEST_F(TextFieldTest, AHeldKeyRepeatsAfterTheInitialDelayUntilReleased) {
    Ref<TextField> textField = field("abcdefgh");
    textField->setBlinkTime(100); // keeps the blink out of the way
    focus(textField);
    textField->setCursorPosition(0);
    // The press itself moves the cursor once, before any repeat is due.
    hold(Keys::RIGHT);
    EXPECT_EQ(textField->getCursorPosition(), 1);
    // The first repeat comes 400 ms after the press, so 399 ms must leave the cursor at 1 and one
    // more millisecond must move it to 2.
    ASSERT_TRUE(app.frameAfter(399ms, 0));
    EXPECT_EQ(textField->getCursorPosition(), 1);
    ASSERT_TRUE(app.frameAfter(1ms, 1));
    EXPECT_EQ(textField->getCursorPosition(), 2);
    // After the first repeat the interval drops to 100 ms, which takes the cursor to 3 and then 4.
    ASSERT_TRUE(app.frameAfter(100ms, 1));
    EXPECT_EQ(textField->getCursorPosition(), 3);
    ASSERT_TRUE(app.frameAfter(100ms, 1));
    EXPECT_EQ(textField->getCursorPosition(), 4);
    release(Keys::RIGHT);
    EXPECT_FALSE(textField->getKeyRepeatTask()->isScheduled());
    // A full second would hold several repeats, so an unchanged cursor shows that the release
    // really stopped them.
    ASSERT_TRUE(app.frameAfter(1s, 0));
    EXPECT_EQ(textField->getCursorPosition(), 4);
}

TEST_F(TextFieldTest, TheCursorBlinksWhileFocusedAndTheBlinkStopsOffTheStage) {
    Ref<TextField> textField = field("ab");
    focus(textField);
    EXPECT_TRUE(textField->isCursorOn());
    // Each 320 ms period flips the cursor, so two of them bring it back on.
    ASSERT_TRUE(app.frameAfter(320ms, 1));
    EXPECT_FALSE(textField->isCursorOn());
    ASSERT_TRUE(app.frameAfter(320ms, 1));
    EXPECT_TRUE(textField->isCursorOn());

    stage->setKeyboardFocus(nullptr);
    // After the focus is gone, this draw must leave the cursor off and the blink task unscheduled.
    textField->draw(*batch, 1);
    EXPECT_FALSE(textField->isCursorOn());
    EXPECT_FALSE(textField->getBlinkTask()->isScheduled());

    focus(textField);
    textField->remove();
    // Nothing draws the field once it is removed, so the task has to run once more to find this
    // out.
    ASSERT_TRUE(app.frameAfter(320ms, 1));
    EXPECT_FALSE(textField->getBlinkTask()->isScheduled()) << "the task cancels itself off the stage";
}

TEST_F(TextFieldTest, DrawingPlacesTheSelectionAndTheCursorUnderTheText) {
    Ref<TextField> textField = field("abcdef");
    focus(textField);
    textField->setSelection(1, 3);
    // Focusing has already drawn the cursor, so those draws are dropped to make the count below
    // exact.
    cursor->draws.clear();
    textField->draw(*batch, 1);
    // textY = 11 / 2 - 2 + 20 / 2; the boxes start textHeight + descent below it.
    ASSERT_EQ(selection->draws.size(), 1u);
    // Selection from 1 to 3 starts at 10 + 6 = 16 and is 2 * 6 = 12 wide. Its y is 20 + 13.5 - 11
    // + 2 = 24.5, the descent being -2. The cursor below sits at the selection's end, 10 + 18 =
    // 28.
    EXPECT_EQ(fieldBox(selection->draws[0]), fieldBox(16, 24.5f, 12, 11));
    ASSERT_EQ(cursor->draws.size(), 1u);
    EXPECT_EQ(fieldBox(cursor->draws[0]), fieldBox(28, 24.5f, 1, 11));

    // A background moves the content box; a disabled field draws no cursor.
    Ref<StubDrawable> background = make<StubDrawable>(2, 3, 4, 5, 0, 30);
    style->background = background;
    textField->setStyle(style);
    // Text and vertical margins need only 11 + 2 + 4 = 17, so the background's minimum height of
    // 30 wins.
    EXPECT_EQ(textField->getPrefHeight(), 30);
    cursor->draws.clear();
    textField->draw(*batch, 1);
    ASSERT_EQ(cursor->draws.size(), 1u);
    // The left margin of 3 moves the cursor from 28 to 31, while the background itself still fills
    // the whole field.
    EXPECT_EQ(cursor->draws[0].x, 31);
    EXPECT_EQ(fieldBox(background->draws.back()), fieldBox(10, 20, 60, 20));
    textField->setDisabled(true);
    cursor->draws.clear();
    textField->draw(*batch, 1);
    EXPECT_TRUE(cursor->draws.empty());
}

TEST_F(TextFieldTest, AnEmptyUnfocusedFieldShowsItsMessageInGreyOrTheMessageColour) {
    Ref<ProbeField> textField = field<ProbeField>();
    textField->draw(*batch, 1);
    EXPECT_FALSE(textField->messageColor) << "no message text";
    textField->setMessageText("hint");
    textField->getColor().a = 0.5f;
    textField->draw(*batch, 1);
    // The alpha is the field's 0.5 times the parent alpha 1 passed to draw.
    EXPECT_EQ(textField->messageColor, Color(0.7f, 0.7f, 0.7f, 0.5f));

    style->messageFontColor = Color(1, 0, 0, 0.5f);
    textField->messageColor.reset();
    textField->draw(*batch, 0.5f);
    // Three alphas multiply: 0.5 from the style, 0.5 from the field and 0.5 passed to draw give
    // 0.125.
    EXPECT_EQ(textField->messageColor, Color(1, 0, 0, 0.125f));

    textField->messageColor.reset();
    // This draws the field as well, so a message colour that stays empty shows that the message
    // was skipped.
    focus(textField);
    EXPECT_FALSE(textField->messageColor) << "a focused field hides its message";
}

TEST_F(TextFieldTest, TheTextBaselineTruncatesForIntegerFonts) {
    Ref<TextField> textField = field("ab");
    textField->setHeight(21);
    font->setUseIntegerPositions(true);
    cursor->draws.clear();
    focus(textField);
    // textY = 5.5 - 2 + 10.5 = 14, truncated stays 14; with height 20 it would be 13.5 -> 13.
    EXPECT_EQ(cursor->draws.back().y, 20 + 14 - 11 + 2);
    textField->setHeight(20);
    textField->draw(*batch, 1);
    // This gives 24, where the same field without integer positions draws its cursor at 24.5.
    EXPECT_EQ(cursor->draws.back().y, 20 + 13 - 11 + 2);
}

TEST_F(TextFieldTest, StyleAndArgumentErrorsLeaveTheFieldAsItWas) {
    Ref<TextField> textField = field("abc");
    EXPECT_EQ(errorMessageOf([&] { textField->setStyle(nullptr); }), "style cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { textField->setCursorPosition(-1); }), "cursorPosition must be >= 0");
    EXPECT_EQ(errorMessageOf([&] { textField->setSelection(-1, 0); }), "selectionStart must be >= 0");
    EXPECT_EQ(errorMessageOf([&] { textField->setSelection(0, -1); }), "selectionEnd must be >= 0");
    // The constructor checks the style too, so a field cannot be made without a font.
    EXPECT_EQ(errorMessageOf([&] { make<TextField>("", make<TextField::TextFieldStyle>()); }),
              "Missing TextFieldStyle font.");
    EXPECT_EQ(textField->getStyle(), style);

    // Only negative positions are errors; one past the end is pulled back to the text length.
    textField->setCursorPosition(99);
    EXPECT_EQ(textField->getCursorPosition(), 3);
    // The 5 is first limited to the text length 3 and the ends are then put in order, giving 1 to
    // 3 with the cursor at 3.
    textField->setSelection(5, 1);
    EXPECT_EQ(textField->getSelectionStart(), 1);
    EXPECT_EQ(textField->getCursorPosition(), 3);
    // Equal ends clear the selection instead of leaving an empty one.
    textField->setSelection(2, 2);
    EXPECT_FALSE(textField->hasSelection());

    // The preferred height takes the tallest margins and minimum of the three backgrounds.
    EXPECT_EQ(textField->getPrefWidth(), 150);
    EXPECT_EQ(textField->getPrefHeight(), 11);
    style->focusedBackground = make<StubDrawable>(3, 0, 4, 0, 0, 12);
    style->disabledBackground = make<StubDrawable>(1, 0, 1, 0, 0, 20);
    // The largest margins, 3 + 4, and the text height 11 make 18, which the minimum of 20 exceeds.
    // The field reads the shared style each time, so no setStyle call is needed.
    EXPECT_EQ(textField->getPrefHeight(), 20);
    style->disabledBackground = make<StubDrawable>(1, 0, 1, 0, 0, 2);
    // The largest minimum is now 12, so margins and text decide the height: 18.
    EXPECT_EQ(textField->getPrefHeight(), 18);

    TextField::TextFieldStyle copy(*style);
    EXPECT_EQ(copy.font, style->font);
    EXPECT_EQ(copy.focusedBackground, style->focusedBackground);
    EXPECT_EQ(copy.fontColor, style->fontColor);
}

// Places four fields in three rows: a on top, b and c side by side in the middle, d at the bottom.
// The y axis points up, so a larger y is higher on the stage.
class FocusTraversalTest : public TextFieldTest {
protected:
    FocusTraversalTest() {
        a = field("a", 10, 400);
        b = field("b", 10, 300);
        c = field("c", 100, 300);
        d = field("d", 10, 200);
    }
    Ref<TextField> a, b, c, d;
};

TEST_F(FocusTraversalTest, TabMovesDownAndRightThenWrapsToTheTop) {
    stage->setKeyboardFocus(a.get());
    std::vector<TextField *> order;
    for (int i = 0; i < 4; i++) {
        type(u"\t");
        // The stage returns a plain actor; the cast gives null if the focus is lost or goes to
        // something else, and the order check then fails.
        order.push_back(dynamic_cast<TextField *>(stage->getKeyboardFocus()));
    }
    EXPECT_EQ(order, (std::vector<TextField *>{b.get(), c.get(), d.get(), a.get()}));
    EXPECT_EQ(a->getSelection(), u"a") << "the field reached selects its text";
    EXPECT_EQ(a->getText(), u"a") << "the tab is not typed";
}

TEST_F(FocusTraversalTest, ShiftTabMovesUpAndLeftThenWrapsToTheBottom) {
    stage->setKeyboardFocus(c.get());
    // Shift stays down through all four tabs, which reverses the direction of the walk.
    hold(Keys::SHIFT_LEFT);
    std::vector<TextField *> order;
    for (int i = 0; i < 4; i++) {
        type(u"\t");
        order.push_back(dynamic_cast<TextField *>(stage->getKeyboardFocus()));
    }
    release(Keys::SHIFT_LEFT);
    // From c the walk goes left to b, up to a and wraps to d, then enters the middle row from its
    // right end, at c.
    EXPECT_EQ(order, (std::vector<TextField *>{b.get(), a.get(), d.get(), c.get()}));
}

TEST_F(FocusTraversalTest, HiddenDisabledAndOptedOutFieldsAreSkipped) {
    b->setVisible(false);
    c->setDisabled(true);
    d->setFocusTraversal(false);
    stage->setKeyboardFocus(a.get());
    type(u"\t");
    EXPECT_EQ(stage->getKeyboardFocus(), a.get()) << "no other field: the focus stays";
}

TEST_F(FocusTraversalTest, WithNoFieldToGoToTheKeyboardIsHidden) {
    for (const Ref<TextField> &other : {b, c, d})
        other->remove();
    // A touch, unlike setting the focus on the stage, goes through the field's own input handling,
    // which shows the on-screen keyboard checked next.
    touchDown(12, 410);
    touchUp(12, 410);
    EXPECT_TRUE(app.input().isOnscreenKeyboardVisible());
    type(u"\t");
    EXPECT_FALSE(app.input().isOnscreenKeyboardVisible());
}

TEST_F(FocusTraversalTest, TheWalkEndsWhenEveryFieldRefusesTheFocus) {
    // One listener serves all three fields, so its count is the total number of requests.
    Ref<RefuseFocus> refuse = make<RefuseFocus>();
    for (const Ref<TextField> &other : {b, c, d})
        other->addListener(refuse);
    // The starting field is no candidate itself, so the walk cannot end on it.
    a->setFocusTraversal(false);
    stage->setKeyboardFocus(a.get());
    a->next(false);
    // Every refusal cancels the focus change, so the focus never leaves the starting field.
    EXPECT_EQ(stage->getKeyboardFocus(), a.get());
    EXPECT_EQ(refuse->asked, 3) << "each field was asked once";
}

class TextFieldSkinTest : public test::SkinFixture {
protected:
    // Disposes the skin while the application member is still alive.
    ~TextFieldSkinTest() override { skin->dispose(); }

    test::RecordingApplication app;
    Ref<Skin> skin = make<Skin>(atlas());
};

TEST_F(TextFieldSkinTest, AStyleReadFromASkinFileBuildsAField) {
    // The boxed style names default as its parent, so it takes over the font, colours and cursor
    // and adds only a background.
    skin->load(skinFile("{ BitmapFont: { small: { file: font.fnt } },"
                        " TextFieldStyle: { default: { font: small, fontColor: { g: 1 }, cursor: plain,"
                        " messageFontColor: { r: 1, a: 1 } },"
                        " boxed: { parent: default, background: frame } } }"));
    Ref<TextField> plain = make<TextField>("Ab", skin);
    EXPECT_EQ(plain->getStyle()->font, skin->getFont("small"));
    // The file gives only green; the missing red and blue become 0 and the missing alpha 1.
    EXPECT_EQ(plain->getStyle()->fontColor, Color(0, 1, 0, 1));
    EXPECT_EQ(plain->getStyle()->messageFontColor, Color(1, 0, 0, 1));
    EXPECT_EQ(plain->getText(), u"Ab");
    Ref<TextField> boxed = make<TextField>("", skin, "boxed");
    EXPECT_EQ(boxed->getStyle()->background, skin->getDrawable("frame"));
    EXPECT_EQ(boxed->getStyle()->cursor, skin->getDrawable("plain"));
    // The constructor already sizes the field to its preferred height, with the background taken
    // into account.
    EXPECT_EQ(boxed->getHeight(), boxed->getPrefHeight());
}

} // namespace
} // namespace vuz
