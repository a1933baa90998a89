/*
 * Checks how a button group holds its members to a minimum and maximum number of checked buttons.
 * A call to setChecked on a member goes through its group, which may refuse it, uncheck another
 * member to make room, or let it pass to the button's change listeners. A listener can still
 * cancel the change, so the button states and the group's record of checked buttons are compared
 * after such refusals. The fixture supplies fresh buttons, and Refuser both cancels and counts
 * their events.
 */
#include "vuz/scenes/scene2d/ui/ButtonGroup.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/utils/ChangeListener.h"

namespace vuz {
namespace {

using test::errorMessageOf;

// Cancels the change events of one button while told to.
class Refuser : public ChangeListener {
public:
    // Starts out refusing, so a test that merely wants to count events has to clear it first.
    bool cancel = true;
    // Counts cancelled events too, since the increment comes before the cancel.
    int heard = 0;
    void changed(ChangeEvent &event, Actor *) override {
        heard++;
        if (cancel) event.cancel();
    }
};

class ButtonGroupTest : public test::SceneTest {
protected:
    // Makes buttons that belong to no group yet. The flags are applied by index, and buttons
    // beyond the end of the list keep the state they were built with.
    std::vector<Ref<Button>> buttons(int count, std::vector<bool> checked = {}) {
        std::vector<Ref<Button>> made;
        for (int i = 0; i < count; i++) {
            made.push_back(make<Button>(make<Button::ButtonStyle>()));
            if (i < static_cast<int>(checked.size())) made.back()->setChecked(checked[i]);
        }
        return made;
    }
    static std::vector<bool> states(const std::vector<Ref<Button>> &buttons) {
        std::vector<bool> out;
        for (const auto &b : buttons)
            out.push_back(b->isChecked());
        return out;
    }
};

TEST_F(ButtonGroupTest, ARadioGroupChecksItsFirstButtonAndMovesTheCheck) {
    auto group = make<ButtonGroup>();
    auto b = buttons(3);
    // Adding to an existing group checks b[0] to reach the minimum, unlike the list constructor in
    // the next test.
    group->add(b);
    EXPECT_EQ(states(b), (std::vector<bool>{true, false, false}));
    b[2]->setChecked(true);
    EXPECT_EQ(states(b), (std::vector<bool>{false, false, true}));
    b[2]->setChecked(false); // the minimum stays checked
    EXPECT_TRUE(b[2]->isChecked());
    EXPECT_EQ(group->getChecked(), b[2]);
    EXPECT_EQ(group->getCheckedIndex(), 2);
    EXPECT_EQ(b[0]->getButtonGroup(), group);
}

TEST_F(ButtonGroupTest, TheListFormForcesNothingOnAndKeepsTheLastChecked) {
    auto none = buttons(2);
    auto group = make<ButtonGroup>(none);
    EXPECT_EQ(states(none), (std::vector<bool>{false, false}));
    EXPECT_EQ(group->getCheckedIndex(), -1);

    // Buttons 0 and 2 come in checked but one may stay so: the later one wins and 0 is unchecked.
    auto two = buttons(3, {true, false, true});
    make<ButtonGroup>(two);
    EXPECT_EQ(states(two), (std::vector<bool>{false, false, true}));
}

TEST_F(ButtonGroupTest, LimitsAndUncheckLast) {
    auto b = buttons(3);
    auto group = make<ButtonGroup>(b);
    group->setMaxCheckCount(2);
    // With this off, a full group turns down a further check instead of unchecking a member for
    // it.
    group->setUncheckLast(false);
    b[0]->setChecked(true);
    b[1]->setChecked(true);
    // Used here purely as a counter: heard staying at 0 shows the group refused before any event
    // was fired.
    auto refuser = make<Refuser>();
    refuser->cancel = false;
    b[2]->addListener(refuser);
    b[2]->setChecked(true); // refused: no event
    EXPECT_EQ(states(b), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(refuser->heard, 0);

    group->setMaxCheckCount(0); // no limit
    b[2]->setChecked(true);
    EXPECT_EQ(states(b), (std::vector<bool>{true, true, true}));
    group->uncheckAll();
    EXPECT_EQ(states(b), (std::vector<bool>{false, false, false}));
}

TEST_F(ButtonGroupTest, ACancelledCheckLeavesNoTraceInTheGroup) {
    auto b = buttons(2);
    auto group = make<ButtonGroup>();
    group->add(b); // b[0] checked
    auto refuser = make<Refuser>();
    b[1]->addListener(refuser);
    b[1]->setChecked(true); // b[0] is unchecked to make room, then b[1]'s listener refuses
    EXPECT_FALSE(b[1]->isChecked());
    // The uncheck of b[0] is not undone when b[1] is refused, so the group ends up with nothing
    // checked.
    EXPECT_EQ(group->getAllChecked().size, 0);

    refuser->cancel = false;
    b[1]->setChecked(true);
    EXPECT_TRUE(b[1]->isChecked());
    b[0]->setChecked(true); // the group unchecks b[1], not b[0] itself
    EXPECT_EQ(states(b), (std::vector<bool>{true, false}));
    EXPECT_EQ(group->getChecked(), b[0]);
}

TEST_F(ButtonGroupTest, ACancelledUncheckStaysRecorded) {
    auto b = buttons(2);
    auto group = make<ButtonGroup>();
    group->add(b);
    auto refuser = make<Refuser>();
    b[0]->addListener(refuser);
    b[1]->setChecked(true); // unchecking b[0] is refused every time: no room for b[1]
    EXPECT_EQ(states(b), (std::vector<bool>{true, false}));
    EXPECT_EQ(group->getAllChecked().size, 1);
    // The listener sits on b[0] alone, so this counts the attempts to uncheck it before the group
    // gives up on b[1].
    EXPECT_EQ(refuser->heard, 12);
}

TEST_F(ButtonGroupTest, RemovingAndClearing) {
    auto b = buttons(2);
    auto group = make<ButtonGroup>();
    group->add(b);
    group->remove(b[0]);
    // Removal drops the button from the group's record and cuts its link, but leaves its own
    // checked state alone.
    EXPECT_TRUE(b[0]->isChecked());
    EXPECT_EQ(b[0]->getButtonGroup(), nullptr);
    EXPECT_EQ(group->getAllChecked().size, 0);
    group->clear();
    EXPECT_EQ(group->getButtons().size, 0);
    // Clearing empties the group's list without touching the button's link, so b[1] still names
    // the group.
    EXPECT_EQ(b[1]->getButtonGroup(), group);
}

TEST_F(ButtonGroupTest, ArgumentErrors) {
    auto group = make<ButtonGroup>();
    EXPECT_EQ(errorMessageOf([&] { group->add(Ref<Button>()); }), "button cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { group->remove(Ref<Button>()); }), "button cannot be null.");
}

} // namespace
} // namespace vuz
