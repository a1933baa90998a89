/*
 * Checks a button from input to drawing: clicks and code toggle its checked state, change events
 * report or cancel that, and the state picks the background and the child offsets. The fixture
 * puts one button on a stage with a listener that counts changes, and feeds it touches. Tests that
 * need a press or hover without input use StateButton, whose two flags stand in for the real
 * queries. Drawables carry names, so an assertion can tell which one was picked.
 */
#include "vuz/scenes/scene2d/ui/Button.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/Changes.h"
#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/utils/BaseDrawable.h"
#include "vuz/scenes/scene2d/utils/ChangeListener.h"

namespace vuz {
namespace {

using test::Changes;
using test::errorMessageOf;

// The sizes default to 0, so the drawable adds nothing to a preferred size unless a test asks for
// it.
Ref<Drawable> named(const std::string &name, float minWidth = 0, float minHeight = 0) {
    auto drawable = make<BaseDrawable>();
    drawable->setName(name);
    drawable->setMinSize(minWidth, minHeight);
    return drawable;
}

// Gives "null" both for an empty reference and for a drawable that is not a BaseDrawable, as the
// cast yields null for either. A BaseDrawable without a name gives "?".
std::string nameOf(const Ref<Drawable> &drawable) {
    auto base = std::dynamic_pointer_cast<BaseDrawable>(drawable);
    return base ? base->getName().value_or("?") : "null";
}

// A button whose press and hover are set by the test.
class StateButton : public Button {
public:
    using Button::Button;
    // Replacing the two queries lets a case combine states freely, such as pressed without
    // hovering, with no touch events.
    bool pressed = false, over = false;
    bool isPressed() const override { return pressed; }
    bool isOver() const override { return over; }
};

class ButtonTest : public test::SceneTest {
protected:
    // The members below are initialized before this body runs, so the button and the listener
    // already exist here.
    ButtonTest() {
        button->setBounds(100, 100, 50, 50);
        stage->addActor(button);
        button->addListener(changes);
    }
    void click() {
        // The point lies inside the button's bounds, which run from 100 to 150 on both axes, and
        // the release at the same point completes the click.
        touchDown(110, 110);
        touchUp(110, 110);
    }

    Ref<Button> button = make<Button>(named("up"), named("down"), named("checked"));
    Ref<Changes> changes = make<Changes>();
};

TEST_F(ButtonTest, ClicksToggleAndAlwaysFireProgrammaticChangesFollowTheSetting) {
    click();
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(changes->count, 1);
    // This silences setChecked alone: the count stays at 1 for the call below, and the next click
    // still raises it to 2.
    button->setProgrammaticChangeEvents(false);
    button->setChecked(false);
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(changes->count, 1);
    click();
    EXPECT_EQ(changes->count, 2);
    button->setChecked(true); // no change: nothing fires
    EXPECT_EQ(changes->count, 2);
}

TEST_F(ButtonTest, ADisabledButtonIgnoresClicksButNotCode) {
    button->setDisabled(true);
    click();
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(changes->count, 0);
    button->setChecked(true);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(changes->count, 1);
}

TEST_F(ButtonTest, ACancelledChangePutsTheStateBack) {
    changes->cancel = true;
    click();
    EXPECT_FALSE(button->isChecked());
    button->toggle();
    EXPECT_FALSE(button->isChecked());
    // Both changes were heard, one from the click and one from toggle, although neither lasted.
    EXPECT_EQ(changes->count, 2);
}

TEST_F(ButtonTest, BackgroundByStatePriority) {
    auto style = make<Button::ButtonStyle>();
    // The rows show which state wins and what replaces a missing drawable. Pressed and checked
    // with only "up" and "down" gives "down", as there is no checkedDown; checked and focused with
    // only "up" and "focused" gives "focused".
    struct Case {
        const char *name;
        std::vector<std::string> drawables; // those the style has
        bool disabled, pressed, over, checked, focused;
        std::string expected;
    } cases[] = {
        {"disabled wins", {"up", "disabled", "down"}, true, true, false, false, false, "disabled"},
        {"disabled without its drawable falls through", {"up", "down"}, true, true, false, false, false, "down"},
        {"pressed checked", {"up", "down", "checkedDown"}, false, true, false, true, false, "checkedDown"},
        {"pressed checked without checkedDown", {"up", "down"}, false, true, false, true, false, "down"},
        {"over", {"up", "over", "checkedOver"}, false, false, true, false, false, "over"},
        {"over checked", {"up", "over", "checkedOver"}, false, false, true, true, false, "checkedOver"},
        {"checked over without checked", {"up", "over"}, false, false, true, true, false, "over"},
        {"checked focused", {"up", "checked", "checkedFocused"}, false, false, false, true, true, "checkedFocused"},
        {"checked", {"up", "checked", "checkedFocused"}, false, false, false, true, false, "checked"},
        {"checked without checked: focused", {"up", "focused"}, false, false, false, true, true, "focused"},
        {"checked without checked: up", {"up", "over"}, false, false, false, true, false, "up"},
        {"focused", {"up", "focused"}, false, false, false, false, true, "focused"},
        {"nothing", {}, false, false, false, false, false, "null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto s = make<Button::ButtonStyle>();
        // Each drawable is named after the style field it fills. Fields not listed stay null, and
        // that is what drives the fallbacks.
        for (const std::string &name : c.drawables) {
            Ref<Drawable> d = named(name);
            if (name == "up") s->up = d;
            if (name == "down") s->down = d;
            if (name == "over") s->over = d;
            if (name == "focused") s->focused = d;
            if (name == "disabled") s->disabled = d;
            if (name == "checked") s->checked = d;
            if (name == "checkedOver") s->checkedOver = d;
            if (name == "checkedDown") s->checkedDown = d;
            if (name == "checkedFocused") s->checkedFocused = d;
        }
        auto b = make<StateButton>(s);
        stage->addActor(b);
        b->setDisabled(c.disabled);
        b->pressed = c.pressed;
        b->over = c.over;
        // Works on the disabled rows as well, because disabling stops clicks but not code.
        b->setChecked(c.checked);
        // Comes after addActor, since the focus belongs to the stage. Passing null clears it for
        // the rows without focus.
        stage->setKeyboardFocus(c.focused ? b.get() : nullptr);
        EXPECT_EQ(nameOf(b->getBackgroundDrawable()), c.expected);
        // Takes the button off the stage so that the next row starts without it.
        b->remove();
    }
    (void)style;
}

TEST_F(ButtonTest, PreferredSizeIsAtLeastUpDownAndChecked) {
    // Each axis takes its own maximum: width 30 comes from "down" and height 40 from "up", so the
    // result matches no single drawable.
    auto b = make<Button>(named("up", 10, 40), named("down", 30, 5), named("checked", 20, 20));
    EXPECT_EQ(b->getPrefWidth(), 30);
    EXPECT_EQ(b->getPrefHeight(), 40);
    EXPECT_EQ(b->getMinWidth(), 30);
    EXPECT_EQ(b->getWidth(), 30);
    auto over = make<Button::ButtonStyle>();
    // Only the hover drawable is set, and its 99 does not count: the preferred width stays 0.
    over->over = named("over", 99, 99);
    EXPECT_EQ(make<Button>(over)->getPrefWidth(), 0);
}

TEST_F(ButtonTest, OffsetsMoveTheChildrenOnlyWhileDrawing) {
    auto child = test::actorAt(5, 5, 10, 10, "child");
    auto style = make<Button::ButtonStyle>();
    style->checkedOffsetX = 3;
    style->unpressedOffsetY = 0;
    auto b = make<StateButton>(child, style);
    std::vector<float> seen;
    // Records its x from inside draw, the one moment the offset is applied; reading it after draw
    // would show the unshifted position.
    struct Probe : Actor {
        std::vector<float> *seen;
        void draw(Batch &, float) override { seen->push_back(getX()); }
    };
    auto probe = make<Probe>();
    probe->seen = &seen;
    b->add(probe);
    // Layout has to place the probe first, or x would not be the position that the draws start
    // from.
    b->validate();
    float x = probe->getX();
    b->draw(*batch, 1);
    b->setChecked(true);
    b->draw(*batch, 1);
    b->setDisabled(true); // a disabled button is drawn unpressed
    b->draw(*batch, 1);
    // The draws are unchecked, checked, then checked but disabled. Only the second is shifted, by
    // checkedOffsetX.
    EXPECT_EQ(seen, (std::vector<float>{x, x + 3, x}));
    EXPECT_EQ(probe->getX(), x);
}

TEST_F(ButtonTest, StyleErrors) {
    EXPECT_EQ(errorMessageOf([&] { button->setStyle(nullptr); }), "style cannot be null.");
    // The refused null leaves the earlier style in place.
    EXPECT_EQ(nameOf(button->getStyle()->up), "up");
}

} // namespace
} // namespace vuz
