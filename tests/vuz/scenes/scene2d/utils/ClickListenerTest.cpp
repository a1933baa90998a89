/*
 * Presses, drags and releases pointers around a 50 x 50 button and checks which sequences count as
 * clicks. The listener under test records its tap count at each click, so the length of the list
 * is the number of clicks and its values show which of them ran together. The intervals come from
 * the application's clock, which the tests advance themselves.
 */
#include "vuz/scenes/scene2d/utils/ClickListener.h"

#include <chrono>

#include <gtest/gtest.h>

#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/InputEvent.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;

class Clicks : public ClickListener {
public:
    using ClickListener::ClickListener;
    std::vector<int> tapCounts;
    // The count is read during the click, so it already includes the current one.
    void clicked(InputEvent &, float, float) override { tapCounts.push_back(getTapCount()); }
};

class ClickListenerTest : public test::SceneTest {
protected:
    ClickListenerTest() {
        stage->addActor(button);
        button->addListener(clicks);
    }

    void tap(float x, float y, int pointer = 0) {
        touchDown(x, y, pointer);
        touchUp(x, y, pointer);
    }

    Ref<Actor> button = test::actorAt(100, 100, 50, 50, "button");
    Ref<Clicks> clicks = make<Clicks>();
};

TEST_F(ClickListenerTest, QuickClicksCountTogether) {
    tap(110, 110);
    app.clock().advance(300ms);
    tap(110, 110);
    app.clock().advance(500ms);
    tap(110, 110);
    // A gap of 300 ms continues the run and gives 2; after 500 ms the count starts again at 1.
    EXPECT_EQ(clicks->tapCounts, (std::vector<int>{1, 2, 1}));
}

TEST_F(ClickListenerTest, DraggingOffAndBackStillClicks) {
    touchDown(110, 110);
    touchDragged(300, 300);
    // While the pointer is away the button is not pressed, but the press itself is kept, so coming
    // back and releasing still clicks.
    EXPECT_FALSE(clicks->isPressed());
    touchDragged(120, 120);
    EXPECT_TRUE(clicks->isPressed());
    touchUp(120, 120);
    EXPECT_EQ(clicks->tapCounts.size(), 1u);
}

// The button begins at 100. From a press at 102, a release at 90 is 12 away and still clicks
// although it is off the button, while 87 is 15 away and does not. Once a drag has left the square
// it no longer helps, even if the release is back within 12.
TEST_F(ClickListenerTest, TheTapSquareRescuesAReleaseNearbyUntilGivenUp) {
    touchDown(102, 102);
    touchUp(90, 90); // 12 off on each axis, outside the button
    EXPECT_EQ(clicks->tapCounts.size(), 1u);

    touchDown(102, 102);
    touchDragged(300, 300); // left both the button and the square
    touchUp(90, 90);
    EXPECT_EQ(clicks->tapCounts.size(), 1u);

    touchDown(102, 102);
    touchUp(87, 102); // 15 off: outside the square
    EXPECT_EQ(clicks->tapCounts.size(), 1u);
}

TEST_F(ClickListenerTest, OnePressAtATime) {
    EXPECT_TRUE(touchDown(110, 110, 0));
    EXPECT_FALSE(touchDown(120, 120, 1));
    touchDragged(300, 300, 0); // the first pointer leaves: the press is free again
    // The second pointer was refused while the first held the press over the button. Now it is
    // accepted and becomes the pressed pointer.
    EXPECT_TRUE(touchDown(120, 120, 1));
    EXPECT_EQ(clicks->getPressedPointer(), 1);
}

TEST_F(ClickListenerTest, ButtonsOfPointerZero) {
    // The last argument is the mouse button. Button 1 is refused by default, and setButton(-1)
    // lets it through.
    EXPECT_FALSE(touchDown(110, 110, 0, 1));
    clicks->setButton(-1);
    EXPECT_TRUE(touchDown(110, 110, 0, 1));
    touchUp(110, 110, 0, 1);
    EXPECT_EQ(clicks->tapCounts.size(), 1u);
}

TEST_F(ClickListenerTest, CancelledPressesDoNotClick) {
    clicks->cancel(); // no press: nothing
    touchDown(110, 110);
    clicks->cancel();
    EXPECT_FALSE(clicks->isPressed());
    // The release after a cancel must not click, but it has to clear the pressed pointer, or the
    // tap below would be refused.
    touchUp(110, 110);
    EXPECT_TRUE(clicks->tapCounts.empty());
    EXPECT_EQ(clicks->getPressedPointer(), -1);
    tap(110, 110);
    EXPECT_EQ(clicks->tapCounts.size(), 1u);
}

TEST_F(ClickListenerTest, TakenFocusEndsThePressWithoutAClick) {
    touchDown(110, 110);
    stage->cancelTouchFocus();
    EXPECT_FALSE(clicks->isPressed());
    // Cancelling the touch focus frees the pointer at once, without waiting for a release.
    EXPECT_EQ(clicks->getPressedPointer(), -1);
    EXPECT_TRUE(clicks->tapCounts.empty());
}

TEST_F(ClickListenerTest, AQuickTapStaysVisiblyPressedForAMoment) {
    tap(110, 110);
    EXPECT_TRUE(clicks->isVisualPressed());
    // The pressed look holds for 100 ms after the tap: still on at 99, off at 100.
    app.clock().advance(99ms);
    EXPECT_TRUE(clicks->isVisualPressed());
    app.clock().advance(1ms);
    EXPECT_FALSE(clicks->isVisualPressed());
}

TEST_F(ClickListenerTest, OnlyTheMouseEntersAndExits) {
    auto event = make<InputEvent>();
    // Pointer 0 is a touch and leaves the over state alone; pointer -1 stands for the mouse moving
    // with no button down. The handlers are called directly, so no stage takes part.
    clicks->enter(*event, 0, 0, 0, nullptr);
    EXPECT_FALSE(clicks->isOver());
    clicks->enter(*event, 0, 0, -1, nullptr);
    EXPECT_TRUE(clicks->isOver());
    clicks->exit(*event, 0, 0, -1, nullptr);
    EXPECT_FALSE(clicks->isOver());
}

} // namespace
} // namespace vuz
