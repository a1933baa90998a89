#include "vuz/scenes/scene2d/ui/ScrollPane.h"

#include <chrono>

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/ValuePrinters.h"
#include "support/scene/DrawnScene.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/utils/BaseDrawable.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using test::EqualsValue;
using test::errorMessageOf;
using test::StubDrawable;

// A pane of 100 x 100 at (100, 100) on the stage, bars 10 thick (knobs at least 10 long), over a widget 80 wide
// and 300 high: it scrolls on y only, by up to 200.
class ScrollPaneTest : public test::SceneTest {
protected:
    ScrollPaneTest() {
        style->hScroll = hScroll;
        style->hScrollKnob = hKnob;
        style->vScroll = vScroll;
        style->vScrollKnob = vKnob;
        style->corner = corner;
        pane->setBounds(100, 100, 100, 100);
        stage->addActor(pane);
        pane->validate();
    }
    // Steps the pane's clock the way frames do.
    void step(float seconds, int frames = 1) {
        for (int i = 0; i < frames; i++)
            pane->act(seconds);
    }
    // A frame drawn with the shown position caught up: the knobs follow it.
    void showPosition() {
        pane->updateVisualScroll();
        pane->draw(*batch, 1);
    }
    // Touches through the platform's input, so the gesture detector sees the test clock's event times.
    void press(float x, float y) {
        app.input().pressTouch(static_cast<int>(x), HEIGHT - static_cast<int>(y), 0);
        app.frame();
    }
    void move(float x, float y) {
        app.input().moveTouch(static_cast<int>(x), HEIGHT - static_cast<int>(y), 0);
        app.frame();
    }
    void release(float x, float y) {
        app.input().releaseTouch(static_cast<int>(x), HEIGHT - static_cast<int>(y), 0);
        app.frame();
    }

    Ref<StubDrawable> hScroll = make<StubDrawable>(0, 0, 0, 0, 0, 10);
    Ref<StubDrawable> hKnob = make<StubDrawable>(0, 0, 0, 0, 10, 10);
    Ref<StubDrawable> vScroll = make<StubDrawable>(0, 0, 0, 0, 10, 0);
    Ref<StubDrawable> vKnob = make<StubDrawable>(0, 0, 0, 0, 10, 10);
    Ref<StubDrawable> corner = make<StubDrawable>(0, 0, 0, 0);
    Ref<ScrollPane::ScrollPaneStyle> style = make<ScrollPane::ScrollPaneStyle>();
    Ref<test::StubWidget> widget = test::stub(80, 300, "widget");
    Ref<ScrollPane> pane = make<ScrollPane>(widget, style);
};

TEST_F(ScrollPaneTest, AFittingWidgetGetsTheWindowAndNoBars) {
    auto small = test::stub(50, 40);
    auto fitting = make<ScrollPane>(small, style);
    fitting->setSize(100, 100);
    fitting->validate();
    EXPECT_FALSE(fitting->isScrollX() || fitting->isScrollY());
    EXPECT_TRUE(fitting->isLeftEdge() && fitting->isRightEdge() && fitting->isTopEdge() && fitting->isBottomEdge());
    EXPECT_EQ(small->getWidth(), 100);
    EXPECT_EQ(small->getHeight(), 100);
    EXPECT_EQ(fitting->getScrollBarWidth(), 0);
    EXPECT_EQ(fitting->getMaxY(), 0);
    EXPECT_EQ(fitting->getScrollPercentX(), 0);
}

TEST_F(ScrollPaneTest, BarsTakeRoomAndOneBarMayBringTheOther) {
    struct Case {
        const char *name;
        float widgetWidth, widgetHeight;
        bool scrollX, scrollY;
        Rectangle window;
    } cases[] = {
        {"taller: vertical bar on the right", 80, 300, false, true, {0, 0, 90, 100}},
        {"too wide once the vertical bar is in", 95, 300, true, true, {0, 10, 90, 90}},
        {"just wider: the horizontal bar brings the vertical one", 101, 95, true, true, {0, 10, 90, 90}},
        {"wider only", 150, 50, true, false, {0, 10, 100, 90}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        widget->resize(c.widgetWidth, c.widgetHeight);
        pane->validate();
        EXPECT_EQ(pane->isScrollX(), c.scrollX);
        EXPECT_EQ(pane->isScrollY(), c.scrollY);
        EXPECT_THAT(pane->getWidgetArea(), EqualsValue(c.window));
        EXPECT_EQ(pane->getMaxX(), std::max(c.widgetWidth, c.window.width) - c.window.width);
        EXPECT_EQ(pane->getMaxY(), std::max(c.widgetHeight, c.window.height) - c.window.height);
        // The widget's top shows first.
        EXPECT_EQ(widget->getY() + widget->getHeight(), c.window.y + c.window.height);
    }
    // Bars on top leave the window whole; a left bar moves it.
    widget->resize(101, 95);
    pane->setScrollbarsOnTop(true);
    pane->validate();
    EXPECT_THAT(pane->getWidgetArea(), EqualsValue(Rectangle(0, 0, 100, 100)));
    EXPECT_THAT(pane->getHScrollBounds(), EqualsValue(Rectangle(0, 0, 100, 10)));
    pane->setScrollbarsOnTop(false);
    pane->setScrollBarPositions(false, false);
    pane->invalidate();
    pane->validate();
    EXPECT_THAT(pane->getWidgetArea(), EqualsValue(Rectangle(10, 0, 90, 90)));
    EXPECT_THAT(pane->getHScrollBounds(), EqualsValue(Rectangle(10, 90, 90, 10)));
    EXPECT_THAT(pane->getVScrollBounds(), EqualsValue(Rectangle(0, 0, 10, 90)));
}

TEST_F(ScrollPaneTest, KnobsAreSizedByTheVisibleShareAndPlacedByThePosition) {
    EXPECT_THAT(pane->getVScrollBounds(), EqualsValue(Rectangle(90, 0, 10, 100)));
    EXPECT_THAT(pane->getVKnobBounds(), EqualsValue(Rectangle(90, 67, 10, 33))); // 100 x 100 / 300, at the top
    pane->setScrollY(100);
    pane->invalidate();
    pane->validate();
    EXPECT_EQ(pane->getVKnobBounds().y, 33); // whole part of 67 x 0.5
    pane->setVariableSizeKnobs(false);
    pane->invalidate();
    pane->validate();
    EXPECT_EQ(pane->getVKnobBounds().height, 10);
}

TEST_F(ScrollPaneTest, PositionsClampAndPercentages) {
    pane->setScrollY(-10);
    EXPECT_EQ(pane->getScrollY(), 0);
    pane->setScrollPercentY(2);
    EXPECT_EQ(pane->getScrollY(), 200);
    EXPECT_TRUE(pane->isBottomEdge());
    EXPECT_FALSE(pane->isTopEdge());
    pane->setScrollY(50);
    EXPECT_EQ(pane->getScrollPercentY(), 0.25f);
    pane->setScrollX(30); // no room on x
    EXPECT_EQ(pane->getScrollX(), 0);
    EXPECT_EQ(pane->getScrollPercentX(), 0);
    EXPECT_EQ(pane->getVisualScrollY(), 0); // not shown yet
    pane->updateVisualScroll();
    EXPECT_EQ(pane->getVisualScrollY(), 50);
    EXPECT_EQ(pane->getVisualScrollPercentY(), 0.25f);
}

TEST_F(ScrollPaneTest, ScrollToPlainAndCentred) {
    widget->resize(400, 300);
    pane->validate(); // window 90 x 90, maxX 310, maxY 210
    struct Case {
        const char *name;
        float startX, startY;
        Rectangle target;
        bool centerX, centerY;
        float x, y;
    } cases[] = {
        {"already visible", 0, 0, {10, 250, 20, 20}, false, false, 0, 0},
        {"right of the window", 0, 0, {100, 250, 20, 20}, false, false, 30, 0},
        {"left of the window", 200, 0, {50, 250, 20, 20}, false, false, 50, 0},
        {"below the window", 0, 0, {0, 100, 10, 10}, false, false, 0, 110},
        {"above the window", 0, 200, {0, 250, 10, 10}, false, false, 0, 40},
        {"centred", 0, 0, {200, 150, 10, 10}, true, true, 160, 100},
        {"centred past the ends clamps", 0, 0, {390, 0, 10, 10}, true, true, 310, 210},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pane->setScrollX(c.startX);
        pane->setScrollY(c.startY);
        pane->scrollTo(c.target.x, c.target.y, c.target.width, c.target.height, c.centerX, c.centerY);
        EXPECT_EQ(pane->getScrollX(), c.x);
        EXPECT_EQ(pane->getScrollY(), c.y);
    }
}

TEST_F(ScrollPaneTest, PanningOverscrollsToTheLimitAndSpringsBack) {
    struct Case {
        const char *name;
        bool overscroll;
        float dragTo; // stage y, from 150
        float held;   // position while the finger is down
        std::vector<float> afterSteps;
    } cases[] = {
        // 200 per second at 50 out, then 30 + 170 x overshoot / 50.
        {"beyond the top", true, -100, -50, {-30, -16.8f, -8.088f, -2.3381f, 0}},
        {"beyond the top without overscroll", false, -100, 0, {0}},
        {"beyond the bottom", true, 450, 250, {230, 216.8f, 208.088f, 202.3381f, 200}},
        {"within the range", true, 190, 40, {40}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pane->setOverscroll(c.overscroll, c.overscroll);
        pane->setScrollY(0);
        touchDown(150, 150);
        touchDragged(150, c.dragTo);
        EXPECT_EQ(pane->getScrollY(), c.held);
        EXPECT_TRUE(pane->isPanning());
        step(0.1f); // held: no spring-back while panning
        EXPECT_EQ(pane->getScrollY(), c.held);
        touchUp(150, c.dragTo);
        for (float expected : c.afterSteps) {
            step(0.1f);
            EXPECT_NEAR(pane->getScrollY(), expected, 1e-3f);
        }
        // A layout ends any overscroll at once.
        pane->scrollY(-20);
        pane->invalidate();
        pane->validate();
        EXPECT_EQ(pane->getScrollY(), 0);
    }
}

TEST_F(ScrollPaneTest, FlingsAboveTheThresholdOnly) {
    app.input().setInputProcessor(stage);
    struct Case {
        const char *name;
        std::chrono::milliseconds moveTime;
        bool flings;
    } cases[] = {
        {"40 units in a second", 1000ms, false},
        {"40 units in 10 ms", 10ms, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pane->setScrollY(0);
        press(150, 150);
        app.clock().advance(c.moveTime);
        move(150, 190); // up the screen: the widget moves up, the position down by 40
        release(150, 190);
        EXPECT_EQ(pane->getScrollY(), 40);
        EXPECT_EQ(pane->isFlinging(), c.flings);
        if (c.flings) {
            EXPECT_LT(pane->getVelocityY(), -150); // stored towards the widget's top
            step(0.1f);
            EXPECT_GT(pane->getScrollY(), 40);
            step(0.1f, 20); // the fling's second runs out
            EXPECT_FALSE(pane->isFlinging());
            EXPECT_EQ(pane->getVelocityY(), 0);
        }
        step(1);
    }
}

TEST_F(ScrollPaneTest, AFlingStopsAtTheOverscrollLimit) {
    pane->setSmoothScrolling(false);
    pane->fling(1, 0, 1000); // towards the top
    step(0.1f);
    // 100 out is clamped to 50, which stops the fling; the spring-back of the same frame then pulls it in.
    EXPECT_EQ(pane->getVelocityY(), 0);
    EXPECT_FLOAT_EQ(pane->getScrollY(), -30);
    EXPECT_TRUE(pane->isFlinging());
    EXPECT_EQ(pane->getVisualScrollY(), -50); // shown as it was before the spring-back
}

TEST_F(ScrollPaneTest, ATouchDownStopsARunningFling) {
    pane->fling(1, 0, -500);
    step(0.1f);
    touchDown(150, 150);
    EXPECT_FALSE(pane->isFlinging());
    touchUp(150, 150);
}

TEST_F(ScrollPaneTest, PanningCancelsTheTouchOfAButtonInside) {
    auto up = make<BaseDrawable>();
    up->setMinSize(80, 300);
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelling" : "keeping");
        auto button = make<Button>(up);
        pane->setWidget(button);
        pane->setCancelTouchFocus(cancel);
        pane->setScrollY(0);
        pane->validate();
        touchDown(150, 150);
        EXPECT_TRUE(button->getClickListener()->isPressed());
        touchDragged(150, 160); // inside the tap square: no pan yet
        EXPECT_EQ(pane->getScrollY(), 0);
        touchDragged(150, 200);
        EXPECT_NEAR(pane->getScrollY(), 40, 1e-3f); // from the last drag point
        // A cancelled button hears a touch up and holds no touch focus any more.
        EXPECT_EQ(button->isTouchFocusListener(), !cancel);
        touchUp(150, 200);
        EXPECT_FALSE(button->isChecked());
    }
}

TEST_F(ScrollPaneTest, BarTapsPageAndKnobDragsFollowThePointer) {
    pane->setFadeScrollBars(false); // bars shown at full strength at once
    touchDown(195, 120);            // on the bar below the knob (67..100)
    touchUp(195, 120);
    EXPECT_EQ(pane->getScrollY(), 100);
    showPosition();      // the knob now spans 33..66
    touchDown(195, 190); // above the knob
    touchUp(195, 190);
    EXPECT_EQ(pane->getScrollY(), 0);
    showPosition();

    touchDown(195, 180); // on the knob
    EXPECT_TRUE(pane->isDragging());
    touchDragged(195, 147); // 33 of the 67 units of travel
    EXPECT_NEAR(pane->getScrollY(), 200 * (1 - 34.0f / 67), 1e-3f);
    touchDragged(195, 0); // past the end, then back: the knob waits for the pointer
    EXPECT_EQ(pane->getScrollY(), 200);
    touchDragged(195, 50);
    EXPECT_EQ(pane->getScrollY(), 200);
    EXPECT_EQ(stage->hit(195, 105, true), pane.get()); // the bar stays the pane's while dragging
    touchUp(195, 50);
    EXPECT_FALSE(pane->isDragging());
    EXPECT_EQ(stage->getScrollFocus(), pane.get());
}

TEST_F(ScrollPaneTest, AFadedBarIsLeftToFlickScrolling) {
    touchDown(195, 120);
    EXPECT_EQ(pane->getScrollY(), 0);
    EXPECT_FALSE(pane->isDragging());
    touchDragged(195, 170); // a pan instead
    EXPECT_FLOAT_EQ(pane->getScrollY(), 50);
    touchUp(195, 170);
}

TEST_F(ScrollPaneTest, BarsFadeAfterTheDelay) {
    pane->setScrollbarsVisible(true);
    auto barAlpha = [&] {
        vScroll->draws.clear();
        pane->draw(*batch, 1);
        return vScroll->draws.empty() ? 0.0f : batch->getColor().a;
    };
    EXPECT_EQ(barAlpha(), 1);
    step(0.9f);
    EXPECT_EQ(barAlpha(), 1); // still within the delay
    step(0.5f);               // the frame that ends the delay fades by its whole time
    EXPECT_FLOAT_EQ(barAlpha(), 0.5f);
    step(0.6f);
    EXPECT_EQ(barAlpha(), 0);
    pane->setFadeScrollBars(false);
    EXPECT_EQ(barAlpha(), 1);
}

TEST_F(ScrollPaneTest, TheShownPositionEasesTowardsTheScrollPosition) {
    pane->setScrollY(100);
    step(0.1f);
    EXPECT_FLOAT_EQ(pane->getVisualScrollY(), 70); // 7 x the distance per second
    step(0.1f);
    EXPECT_FLOAT_EQ(pane->getVisualScrollY(), 91);
    step(0.1f);
    EXPECT_FLOAT_EQ(pane->getVisualScrollY(), 100); // at least 200 per second, never past
    pane->setSmoothScrolling(false);
    pane->setScrollY(0);
    step(0.01f);
    EXPECT_EQ(pane->getVisualScrollY(), 0);
}

TEST_F(ScrollPaneTest, TheWheelStepsAWindowFraction) {
    stage->setScrollFocus(pane.get());
    EXPECT_TRUE(stage->scrolled(0, 1));
    EXPECT_EQ(pane->getScrollY(), 22.5f); // max(100 x 0.9, 200 x 0.1) / 4
    EXPECT_TRUE(stage->scrolled(1, 0));   // a sideways wheel scrolls a pane that scrolls on y only
    EXPECT_EQ(pane->getScrollY(), 45);
    widget->resize(80, 50);
    pane->validate();
    EXPECT_FALSE(stage->scrolled(0, 1)); // nothing to scroll
}

TEST_F(ScrollPaneTest, TheCornerIsDrawnOnlyWithBothBars) {
    pane->setFadeScrollBars(false);
    pane->draw(*batch, 1);
    EXPECT_TRUE(corner->draws.empty());
    widget->resize(200, 300);
    pane->draw(*batch, 1);
    ASSERT_EQ(corner->draws.size(), 1u);
    EXPECT_THAT(corner->draws[0], EqualsValue(Rectangle(90, 0, 10, 10)));
    EXPECT_THAT(hScroll->draws.back(), EqualsValue(Rectangle(0, 0, 90, 10)));
}

TEST_F(ScrollPaneTest, TheWidgetIsTheOnlyChild) {
    EXPECT_EQ(errorMessageOf([&] { pane->addActor(test::actorAt(0, 0, 1, 1)); }), "Use ScrollPane#setWidget.");
    EXPECT_EQ(errorMessageOf([&] { pane->addActorAt(0, test::actorAt(0, 0, 1, 1)); }), "Use ScrollPane#setWidget.");
    EXPECT_EQ(errorMessageOf([&] { pane->setActor(pane); }), "widget cannot be the ScrollPane.");
    EXPECT_EQ(errorMessageOf([&] { pane->removeActor(nullptr); }), "actor cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { pane->setStyle(nullptr); }), "style cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { make<ScrollPane>(widget, Ref<ScrollPane::ScrollPaneStyle>()); }),
              "style cannot be null.");
    EXPECT_EQ(pane->getWidget(), widget);
    EXPECT_FALSE(pane->removeActor(test::actorAt(0, 0, 1, 1).get()));
    EXPECT_TRUE(widget->remove()); // the group's removal clears the widget too
    EXPECT_EQ(pane->getWidget(), nullptr);
    EXPECT_FALSE(pane->hasChildren());

    // A group widget culls to the window; it forgets the pane's area when it leaves.
    auto group = test::groupAt(0, 0, 80, 300);
    pane->setWidget(group);
    pane->validate();
    ASSERT_NE(group->getCullingArea(), nullptr);
    EXPECT_THAT(*group->getCullingArea(), EqualsValue(Rectangle(0, 200, 90, 100)));
    pane->setWidget(nullptr);
    EXPECT_EQ(group->getCullingArea(), nullptr);
    EXPECT_EQ(make<ScrollPane>(nullptr)->getWidth(), 150);
}

TEST_F(ScrollPaneTest, PreferredSizeAddsTheBackgroundAndTheBarsInUse) {
    style->background = make<StubDrawable>(3, 4, 5, 6, 20, 20);
    EXPECT_EQ(pane->getPrefWidth(), 80 + 4 + 6 + 10); // the vertical bar is in use
    EXPECT_EQ(pane->getPrefHeight(), 300 + 3 + 5);
    EXPECT_EQ(pane->getMinWidth(), 0);
    EXPECT_EQ(make<ScrollPane>(nullptr, style)->getPrefWidth(), 20);
}

} // namespace
} // namespace vuz

namespace vuz {
namespace {

class ScrollPaneDrawTest : public ::testing::Test, public test::DrawnScene {};

TEST_F(ScrollPaneDrawTest, TheWindowClipsTheWidgetAndTheBarsMeetAtTheCorner) {
    auto style = make<ScrollPane::ScrollPaneStyle>(nullptr, fill(0, 0, 0.5f, 0, 6), fill(1, 1, 1, 6, 6),
                                                   fill(0, 0, 0.5f, 6, 0), fill(1, 1, 1, 6, 6));
    style->corner = fill(1, 0, 0);
    // An 80 x 80 green widget with a blue square at its top-left corner.
    auto content = test::groupAt(0, 0, 80, 80);
    auto green = quad(0, 1, 0);
    green->setBounds(0, 0, 80, 80);
    auto blue = quad(0, 0, 1);
    blue->setBounds(0, 70, 10, 10);
    content->addActor(green);
    content->addActor(blue);
    auto pane = make<ScrollPane>(content, style);
    pane->setBounds(8, 8, 48, 48);
    pane->setFadeScrollBars(false);
    stage->addActor(pane);
    draw();
    screenshot("widgets-scroll-pane");

    // The window is (8, 14) to (50, 56): the widget's top-left shows there, nothing of it outside.
    EXPECT_EQ(gl.pixel(9, 54), BLUE);
    EXPECT_EQ(gl.pixel(30, 30), GREEN);
    EXPECT_EQ(gl.pixel(7, 30), GREY);
    EXPECT_EQ(gl.pixel(30, 57), GREY);
    // Bars on the right and at the bottom, the corner where they meet, the knobs at the start.
    EXPECT_EQ(gl.pixel(52, 9), RED);
    EXPECT_EQ(gl.pixel(52, 54), WHITE);       // the vertical knob at the top
    EXPECT_EQ(gl.pixel(9, 10), WHITE);        // the horizontal knob at the left
    EXPECT_EQ(gl.pixel(52, 16), 0x00007fffu); // the dark blue bar

    // Scrolled to the far corner, the blue square is gone.
    pane->setScrollPercentX(1);
    pane->setScrollPercentY(1);
    pane->updateVisualScroll();
    draw();
    screenshot("widgets-scroll-pane-scrolled");
    EXPECT_EQ(gl.count(BLUE), 0);
    EXPECT_EQ(gl.pixel(49, 15), GREEN);
    EXPECT_EQ(gl.pixel(52, 15), WHITE); // the vertical knob at the bottom
}

} // namespace
} // namespace vuz
