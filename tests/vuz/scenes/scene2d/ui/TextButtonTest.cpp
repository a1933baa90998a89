/*
 * Checks how a text button picks its font colour, keeps its label in step with its style, rejects
 * bad arguments and is found by its text in a button group. The fixture builds one font and one
 * style from skin regions, and the tests make their buttons from these. The colour test instead
 * gives each table row a style of its own, clears some colours in it, sets the state flags and
 * compares both the colour picked and the one the label has after a draw.
 */
#include "vuz/scenes/scene2d/ui/TextButton.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/HeadlessApplication.h"
#include "support/scene/SkinFixture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/ButtonGroup.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/viewport/ScreenViewport.h"

namespace vuz {
namespace {

using test::errorMessageOf;

// A text button whose press and hover are set by the test.
class StateTextButton : public TextButton {
public:
    using TextButton::TextButton;
    // Plain flags stand in for real touch and mouse input, so a row can combine states freely,
    // such as pressed without hover.
    bool pressed = false, over = false;
    bool isPressed() const override { return pressed; }
    bool isOver() const override { return over; }
};

// Members are constructed in declaration order: the application exists before the stage and skin
// are made, and the font and style are filled in the constructor body because they need the
// finished skin.
class TextButtonTest : public test::SkinFixture {
protected:
    TextButtonTest() {
        font = make<BitmapFont>(files.internal("ui/font.fnt"), skin->getRegion("font"), false);
        style = make<TextButton::TextButtonStyle>(skin->getDrawable("frame"), nullptr, nullptr, font);
    }
    // The body runs before any member is destroyed, so the stage and skin are disposed while the
    // application is still alive.
    ~TextButtonTest() override {
        stage->dispose();
        skin->dispose();
    }

    test::HeadlessApplication app{nullptr, 64, 64};
    Ref<Stage> stage = make<Stage>(make<ScreenViewport>(), batch);
    Ref<Skin> skin = make<Skin>(atlas());
    Ref<BitmapFont> font;
    Ref<TextButton::TextButtonStyle> style;
};

TEST_F(TextButtonTest, FontColourByStatePriority) {
    const Color base(1, 1, 1, 1), down(1, 0, 0, 1), over(0, 1, 0, 1), focused(0, 0, 1, 1),
        disabled(0.5f, 0.5f, 0.5f, 1), checked(1, 1, 0, 1), checkedDown(1, 0, 1, 1), checkedOver(0, 1, 1, 1),
        checkedFocused(0.25f, 0, 0, 1);
    // Each name in unset clears one optional style colour, which forces the choice on to the next
    // colour that applies.
    struct Case {
        const char *name;
        bool disabled, pressed, isOver, isChecked, isFocused;
        std::vector<const char *> unset;
        std::optional<Color> expected;
    } cases[] = {
        {"disabled", true, true, true, true, true, {}, disabled},
        {"disabled without its colour falls to pressed",
         true,
         true,
         false,
         true,
         false,
         {"disabled", "checkedDown"},
         down},
        {"pressed checked", false, true, false, true, false, {}, checkedDown},
        {"pressed checked without checkedDown", false, true, false, true, false, {"checkedDown"}, down},
        {"over", false, false, true, false, false, {}, over},
        {"over checked", false, false, true, true, false, {}, checkedOver},
        {"over checked without checkedOver nor checked",
         false,
         false,
         true,
         true,
         false,
         {"checkedOver", "checked"},
         over},
        {"checked focused", false, false, false, true, true, {}, checkedFocused},
        {"checked", false, false, false, true, false, {}, checked},
        {"focused", false, false, false, false, true, {}, focused},
        {"plain", false, false, false, false, false, {}, base},
        {"only the base colour",
         false,
         true,
         true,
         true,
         true,
         {"disabled", "down", "over", "focused", "checked", "checkedDown", "checkedOver", "checkedFocused"},
         base},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new style per row keeps the colours cleared for one row from being missing in the
        // next.
        auto s = make<TextButton::TextButtonStyle>(nullptr, nullptr, nullptr, font);
        s->fontColor = base;
        s->downFontColor = down;
        s->overFontColor = over;
        s->focusedFontColor = focused;
        s->disabledFontColor = disabled;
        s->checkedFontColor = checked;
        s->checkedDownFontColor = checkedDown;
        s->checkedOverFontColor = checkedOver;
        s->checkedFocusedFontColor = checkedFocused;
        // Taking each name as a std::string makes the comparisons below compare characters; two
        // const char pointers would compare addresses.
        for (std::string name : c.unset) {
            if (name == "disabled") s->disabledFontColor.reset();
            if (name == "down") s->downFontColor.reset();
            if (name == "over") s->overFontColor.reset();
            if (name == "focused") s->focusedFontColor.reset();
            if (name == "checked") s->checkedFontColor.reset();
            if (name == "checkedDown") s->checkedDownFontColor.reset();
            if (name == "checkedOver") s->checkedOverFontColor.reset();
            if (name == "checkedFocused") s->checkedFocusedFontColor.reset();
        }
        auto b = make<StateTextButton>("A", s);
        stage->addActor(b);
        b->setDisabled(c.disabled);
        b->pressed = c.pressed;
        b->over = c.isOver;
        b->setChecked(c.isChecked);
        stage->setKeyboardFocus(c.isFocused ? b.get() : nullptr);
        // Example: a hovered, checked button has checkedOver, but with checkedOver and checked
        // both cleared it comes down to over.
        EXPECT_EQ(b->getFontColor(), c.expected);
        b->draw(*batch, 1);
        // Read only after the draw, since this checks the colour that the label itself is drawn
        // with.
        EXPECT_EQ(b->getLabel()->getStyle()->fontColor, c.expected);
        b->remove();
    }
}

TEST_F(TextButtonTest, TheLabelFillsTheOnlyCellAndFollowsAStyleChange) {
    auto b = make<TextButton>("AbM", style);
    EXPECT_EQ(b->getText().toString(), "AbM");
    EXPECT_EQ(b->getLabel()->getLineAlign(), 1);
    EXPECT_EQ(b->getLabelCell()->getExpandX(), 1);
    EXPECT_EQ(b->getWidth(), b->getPrefWidth());
    EXPECT_EQ(b->toString(), "TextButton: AbM");

    // A second font from the same file has the same glyphs but is a separate object, so the check
    // below can tell the two apart.
    auto other = make<BitmapFont>(files.internal("ui/font.fnt"), skin->getRegion("font"), false);
    // Starting from a copy keeps the drawable and leaves the fixture's style unchanged.
    auto next = make<TextButton::TextButtonStyle>(*style);
    next->font = other;
    next->fontColor = Color(0, 1, 0, 1);
    b->setStyle(next);
    EXPECT_EQ(b->getLabel()->getStyle()->font, other);
    EXPECT_EQ(b->getLabel()->getStyle()->fontColor, Color(0, 1, 0, 1));
}

TEST_F(TextButtonTest, StyleAndLabelErrors) {
    auto b = make<TextButton>("A", style);
    EXPECT_EQ(errorMessageOf([&] { b->setStyle(nullptr); }), "style cannot be null");
    // A plain ButtonStyle is accepted by the compiler here, so the wrong type can only be caught
    // at run time.
    EXPECT_EQ(errorMessageOf([&] { b->setStyle(make<Button::ButtonStyle>()); }), "style must be a TextButtonStyle.");
    EXPECT_EQ(errorMessageOf([&] { b->setLabel(nullptr); }), "label cannot be null.");
    // The earlier style is still in place after the failed calls.
    EXPECT_EQ(b->getTextButtonStyle(), style);
}

TEST_F(TextButtonTest, CopiedStylesOwnTheirColours) {
    style->fontColor = Color(1, 0, 0, 1);
    TextButton::TextButtonStyle copy(*style);
    // The colour is held by value, so writing to the copy's red leaves the original at 1, while
    // the up drawable is shared by both.
    copy.fontColor->r = 0;
    EXPECT_EQ(style->fontColor, Color(1, 0, 0, 1));
    EXPECT_EQ(copy.up, style->up);
}

TEST_F(TextButtonTest, AGroupChecksTheButtonShowingTheText) {
    auto a = make<TextButton>("A", style);
    auto m = make<TextButton>("M", style);
    auto group = make<ButtonGroup>(std::vector<Ref<Button>>{a, m});
    group->setChecked("M");
    EXPECT_TRUE(m->isChecked());
    // A text that no button shows changes nothing: M stays checked and A stays unchecked.
    group->setChecked("x");
    EXPECT_TRUE(m->isChecked());
    EXPECT_FALSE(a->isChecked());
}

} // namespace
} // namespace vuz
