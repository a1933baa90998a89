/*
 * Checks the buttons that show an image: the check box, the image button and the image button with
 * text. Their state of disabled, pressed, hovered and checked selects a drawable from the style,
 * with a fallback where the style has none. For the check box the choice reaches the image widget
 * when the button is drawn, so tests draw before reading it. The tests also cover the order of
 * image and label in the cells and the refusal of a style of the wrong type.
 */
#include "vuz/scenes/scene2d/ui/CheckBox.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/SkinFixture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/scenes/scene2d/ui/ImageButton.h"
#include "vuz/scenes/scene2d/ui/ImageTextButton.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/BaseDrawable.h"

namespace vuz {
namespace {

using test::errorMessageOf;

// Named so that a test can tell which drawable was chosen, and 8 by 8 so that the image takes up
// room in the layout.
Ref<Drawable> namedDrawable(const std::string &name) {
    auto drawable = make<BaseDrawable>();
    drawable->setName(name);
    drawable->setMinSize(8, 8);
    return drawable;
}

// An empty reference and a drawable of another class both read as "null"; a BaseDrawable without a
// name reads as "?".
std::string drawableName(const Ref<Drawable> &drawable) {
    auto base = std::dynamic_pointer_cast<BaseDrawable>(drawable);
    return base ? base->getName().value_or("?") : "null";
}

// Adds settable hover and press to any button class. It inherits the constructors of B, so it is
// made with the same arguments as the class it wraps.
template <class B> class Hover : public B {
public:
    using B::B;
    bool over = false, pressed = false;
    bool isOver() const override { return over; }
    bool isPressed() const override { return pressed; }
};

class CheckBoxTest : public test::SkinFixture {
protected:
    // The font takes its region from the skin, which the member initializer below has already
    // built by the time this body runs.
    CheckBoxTest() { font = make<BitmapFont>(files.internal("ui/font.fnt"), skin->getRegion("font"), false); }
    ~CheckBoxTest() override { skin->dispose(); }

    Ref<Skin> skin = make<Skin>(atlas());
    Ref<BitmapFont> font;
};

TEST_F(CheckBoxTest, TheCheckImageFollowsTheState) {
    // A disabled box ignores hovering. When it is checked but has no onDisabled it falls back to
    // offDisabled, not to "on". An enabled checked box without "on" is treated like an unchecked
    // one: "over" while hovered, otherwise "off".
    struct Case {
        const char *name;
        std::vector<std::string> drawables;
        bool disabled, checked, over;
        std::string expected;
    } cases[] = {
        {"off", {"off", "on"}, false, false, false, "off"},
        {"on", {"off", "on", "onOver"}, false, true, false, "on"},
        {"on, hovered", {"off", "on", "onOver"}, false, true, true, "onOver"},
        {"checked without on, hovered", {"off", "over"}, false, true, true, "over"},
        {"checked without on", {"off", "over"}, false, true, false, "off"},
        {"disabled on", {"off", "on", "onDisabled", "offDisabled"}, true, true, true, "onDisabled"},
        {"disabled checked without onDisabled", {"off", "on", "offDisabled"}, true, true, false, "offDisabled"},
        {"disabled without offDisabled ignores hovering", {"off", "over"}, true, false, true, "off"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto style = make<CheckBox::CheckBoxStyle>(nullptr, nullptr, font, Color(1, 1, 1, 1));
        // Fields that the row does not list stay null, which is what puts the fallbacks to the
        // test.
        for (const std::string &name : c.drawables) {
            if (name == "off") style->checkboxOff = namedDrawable(name);
            if (name == "on") style->checkboxOn = namedDrawable(name);
            if (name == "onOver") style->checkboxOnOver = namedDrawable(name);
            if (name == "over") style->checkboxOver = namedDrawable(name);
            if (name == "onDisabled") style->checkboxOnDisabled = namedDrawable(name);
            if (name == "offDisabled") style->checkboxOffDisabled = namedDrawable(name);
        }
        auto box = make<Hover<CheckBox>>("A", style);
        box->setDisabled(c.disabled);
        box->setChecked(c.checked);
        box->over = c.over;
        // Drawing is what moves the chosen drawable into the image; without it the image would not
        // reflect the flags set above.
        box->draw(*batch, 1);
        EXPECT_EQ(drawableName(box->getImage()->getDrawable()), c.expected);
    }
}

TEST_F(CheckBoxTest, TheImageComesFirstThenTheLeftAlignedLabel) {
    auto style = make<CheckBox::CheckBoxStyle>(namedDrawable("off"), namedDrawable("on"), font, std::nullopt);
    auto box = make<CheckBox>("AbM", style);
    ASSERT_EQ(box->getCells().size, 2);
    // The cells follow the order on screen, and getImageCell has to point at the first of them.
    EXPECT_EQ(box->getCells().items[0]->getActor(), box->getImage());
    EXPECT_EQ(box->getImageCell(), box->getCells().items[0].get());
    EXPECT_EQ(box->getCells().items[1]->getActor(), box->getLabel());
    EXPECT_EQ(box->getLabel()->getLineAlign(), 8);
    // Read without a draw: the image already has its "off" drawable when the box is built.
    EXPECT_EQ(drawableName(box->getImage()->getDrawable()), "off");
    // setStyle accepts the type at compile time, so a plain text button style can only be refused
    // while running.
    EXPECT_EQ(errorMessageOf([&] { box->setStyle(make<TextButton::TextButtonStyle>()); }),
              "style must be a CheckBoxStyle.");
}

TEST_F(CheckBoxTest, ImageButtonsPickTheirImageByState) {
    // A button built from a single drawable shows it in the checked state as well, since there is
    // nothing else to pick.
    auto only = make<ImageButton>(namedDrawable("up"));
    for (bool checked : {false, true}) {
        only->setChecked(checked);
        only->draw(*batch, 1);
        EXPECT_EQ(drawableName(only->getImage()->getDrawable()), "up");
    }

    auto style = make<ImageButton::ImageButtonStyle>();
    style->imageUp = namedDrawable("up");
    style->imageDown = namedDrawable("down");
    style->imageOver = namedDrawable("over");
    style->imageChecked = namedDrawable("checked");
    style->imageCheckedOver = namedDrawable("checkedOver");
    auto b = make<Hover<ImageButton>>(style);
    // Pressed beats checked, so pressed and checked gives "down" with no drawable set for that
    // pair. Hovered and checked has its own drawable and gives "checkedOver".
    struct Case {
        bool pressed, over, checked;
        std::string expected;
    } cases[] = {{true, false, false, "down"}, {false, true, false, "over"},       {false, false, true, "checked"},
                 {true, false, true, "down"},  {false, true, true, "checkedOver"}, {false, false, false, "up"}};
    // One button goes through every row, so all three flags are written each time and nothing
    // carries over from the row before.
    for (const Case &c : cases) {
        b->pressed = c.pressed;
        b->over = c.over;
        b->setChecked(c.checked);
        // Asks for the choice directly, so unlike the check box cases no draw is needed.
        EXPECT_EQ(drawableName(b->getImageDrawable()), c.expected);
    }
    EXPECT_EQ(errorMessageOf([&] { b->setStyle(make<Button::ButtonStyle>()); }), "style must be an ImageButtonStyle.");
}

TEST_F(CheckBoxTest, ImageTextButtonsPutTheImageBeforeTheLabel) {
    // The three nulls leave the backgrounds empty; what the button shows comes from the image and
    // the font.
    auto style = make<ImageTextButton::ImageTextButtonStyle>(nullptr, nullptr, nullptr, font);
    style->imageUp = namedDrawable("up");
    style->fontColor = Color(1, 0, 0, 1);
    style->overFontColor = Color(0, 1, 0, 1);
    auto b = make<Hover<ImageTextButton>>("AbM", style);
    ASSERT_EQ(b->getCells().size, 2);
    EXPECT_EQ(b->getCells().items[0]->getActor(), b->getImage());
    // The gap between image and text is kept as left spacing on the label's cell.
    EXPECT_EQ(b->getCells().items[1]->getSpaceLeft(), 3);
    EXPECT_EQ(b->getText().toString(), "AbM");
    b->over = true;
    b->draw(*batch, 1);
    // Drawing also picks the font color: hovering turns the label from red to green.
    EXPECT_EQ(b->getLabel()->getStyle()->fontColor, Color(0, 1, 0, 1));
    // The style has no hover image, so the image stays on "up" even though the text color changed.
    EXPECT_EQ(drawableName(b->getImage()->getDrawable()), "up");
    // The text form joins the name of the image drawable and the label text.
    EXPECT_EQ(make<ImageTextButton>("AbM", style)->toString(), "ImageTextButton: up AbM");
    EXPECT_EQ(errorMessageOf([&] { b->setStyle(make<TextButton::TextButtonStyle>()); }),
              "style must be a ImageTextButtonStyle.");
}

} // namespace
} // namespace vuz
