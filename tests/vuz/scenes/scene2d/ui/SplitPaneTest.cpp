/*
 * Checks a pane that divides its length between two widgets and a handle, from layout and
 * measuring to dragging and clipping. The length to share is the pane's less the handle's
 * thickness, and the split amount is the first widget's part of it. Setting an amount does not
 * move anything by itself: validate() clamps it and places the widgets, so the tests validate
 * before they read bounds. Touches are in stage coordinates and bounds in the pane's own, which
 * lie 100 apart in the fixture.
 */
#include "vuz/scenes/scene2d/ui/SplitPane.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/ValuePrinters.h"
#include "support/scene/DrawnScene.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/SceneFixture.h"

namespace vuz {
namespace {

using test::EqualsValue;
using test::errorMessageOf;
using test::StubDrawable;

// A horizontal pane 210 x 100 at (100, 100) with a handle 10 thick: 200 units to share.
class SplitPaneTest : public test::SceneTest {
protected:
    SplitPaneTest() {
        pane->setBounds(100, 100, 210, 100);
        stage->addActor(pane);
        pane->validate();
    }

    // The last two numbers are the minimum size, which gives the handle its thickness. The members
    // are built in this order because the style takes the handle and the pane takes the rest.
    Ref<StubDrawable> handle = make<StubDrawable>(0, 0, 0, 0, 10, 10);
    Ref<SplitPane::SplitPaneStyle> style = make<SplitPane::SplitPaneStyle>(handle);
    Ref<test::StubWidget> first = test::stub(0, 0, 40, 30, 0, 0, "first");
    Ref<test::StubWidget> second = test::stub(0, 0, 60, 50, 0, 0, "second");
    Ref<SplitPane> pane = make<SplitPane>(first, second, false, style);
};

// At 0.333 the first widget would get 66.6 of 200; it is cut to 66 and the second takes the
// remaining 134, so no unit is lost. Stacked, the first widget is on top, so its 50 units begin at
// y 160, above the handle at 150.
TEST_F(SplitPaneTest, LayoutsShareTheLengthBesideTheHandle) {
    struct Case {
        const char *name;
        bool vertical;
        float width, height, split;
        Rectangle first, handle, second;
    } cases[] = {
        {"halves", false, 210, 100, 0.5f, {0, 0, 100, 100}, {100, 0, 10, 100}, {110, 0, 100, 100}},
        {"a third, truncated", false, 210, 100, 0.333f, {0, 0, 66, 100}, {66, 0, 10, 100}, {76, 0, 134, 100}},
        {"stacked, first on top", true, 100, 210, 0.25f, {0, 160, 100, 50}, {0, 150, 100, 10}, {0, 0, 100, 150}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pane->setVertical(c.vertical);
        pane->setSize(c.width, c.height);
        pane->setSplitAmount(c.split);
        pane->validate();
        EXPECT_THAT(pane->getFirstWidgetBounds(), EqualsValue(c.first));
        EXPECT_THAT(pane->getHandleBounds(), EqualsValue(c.handle));
        EXPECT_THAT(pane->getSecondWidgetBounds(), EqualsValue(c.second));
        EXPECT_EQ(first->getWidth(), c.first.width);
        EXPECT_EQ(second->getY(), c.second.y);
        // A widget that was given bounds must also have been laid out itself.
        EXPECT_GT(second->layouts, 0);
    }
}

// Minimum widths become limits on the amount: 150 of 200 is at least 0.75 for the first, and 100
// of 200 for the second is at most 0.5. When both apply the limits cross and the middle is taken,
// (0.75 + 0.5) / 2 = 0.625. A minimum of 500 would ask for 2.5 and is held to 1.
TEST_F(SplitPaneTest, MinimumSizesAndBoundsClampTheSplit) {
    struct Case {
        const char *name;
        float firstMin, secondMin, minAmount, maxAmount, split, expected;
    } cases[] = {
        {"free", 0, 0, 0, 1, 0.1f, 0.1f},
        {"first needs 150 of 200", 150, 0, 0, 1, 0.5f, 0.75f},
        {"second needs 100 of 200", 0, 100, 0, 1, 0.9f, 0.5f},
        {"both cannot fit: the middle of the conflict", 150, 100, 0, 1, 0.1f, 0.625f},
        {"bounds", 0, 0, 0.2f, 0.6f, 0.9f, 0.6f},
        {"a minimum past the whole length", 500, 0, 0, 1, 0.5f, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One pane serves all cases, so each turn sets all five values anew.
        first->minWidth = c.firstMin;
        second->minWidth = c.secondMin;
        pane->setMinSplitAmount(c.minAmount);
        pane->setMaxSplitAmount(c.maxAmount);
        pane->setSplitAmount(c.split);
        pane->validate();
        EXPECT_FLOAT_EQ(pane->getSplitAmount(), c.expected);
    }
}

// Along the split the sizes add up with the handle, across it the larger one counts: preferred
// height is the larger of 30 and 50.
TEST_F(SplitPaneTest, SizesAddTheHandleAlongTheSplit) {
    first->minWidth = 5;
    first->minHeight = 7;
    second->minWidth = 8;
    EXPECT_EQ(pane->getPrefWidth(), 40 + 10 + 60);
    EXPECT_EQ(pane->getPrefHeight(), 50);
    EXPECT_EQ(pane->getMinWidth(), 5 + 10 + 8);
    EXPECT_EQ(pane->getMinHeight(), 7);
    pane->setVertical(true);
    EXPECT_EQ(pane->getPrefWidth(), 60);
    EXPECT_EQ(pane->getPrefHeight(), 30 + 10 + 50);
    EXPECT_EQ(pane->getMinHeight(), 7 + 10);
    // A plain actor counts with its size for the preferred size and not at all for the minimum.
    auto plain = make<SplitPane>(test::actorAt(0, 0, 20, 25), nullptr, false, style);
    EXPECT_EQ(plain->getPrefWidth(), 30);
    EXPECT_EQ(plain->getMinWidth(), 10);
    EXPECT_EQ(plain->getWidth(), 30);
    EXPECT_EQ(plain->getHeight(), 25);
}

TEST_F(SplitPaneTest, DraggingTheHandleMovesTheSplit) {
    touchDown(205, 150); // on the handle at 100..110 of the pane
    // The pointer moved 50 of the 200 units, which adds 0.25 to the starting 0.5.
    touchDragged(255, 150);
    EXPECT_FLOAT_EQ(pane->getSplitAmount(), 0.75f);
    touchDragged(400, 150); // past the end, then back: the handle waits until the pointer returns
    EXPECT_FLOAT_EQ(pane->getSplitAmount(), 1);
    // The distance is counted from the unclamped position: 350 is 145 past the press, so the
    // handle would be at 245, still beyond 200.
    touchDragged(350, 150);
    EXPECT_FLOAT_EQ(pane->getSplitAmount(), 1);
    touchUp(350, 150);
    // -1 means that no pointer is dragging.
    EXPECT_EQ(pane->getHandleDragListener()->draggingPointer, -1);

    // Not on the handle, or with another button of the first pointer: no drag.
    pane->setSplitAmount(0.5f);
    // The layout brings the handle back to the middle; the later press at 205 would otherwise not
    // be on it, and the button check would prove nothing.
    pane->validate();
    touchDown(150, 150);
    touchDragged(180, 150);
    EXPECT_FLOAT_EQ(pane->getSplitAmount(), 0.5f);
    touchUp(180, 150);
    touchDown(205, 150, 0, 1);
    EXPECT_EQ(pane->getHandleDragListener()->draggingPointer, -1);
    touchUp(205, 150, 0, 1);

    // Stacked: dragging up gives the first widget less.
    pane->setVertical(true);
    pane->setSize(100, 210);
    pane->validate(); // handle at y 100..110
    touchDown(150, 205);
    // 50 units upwards come off the top widget: 100 - 50 = 50 of 200.
    touchDragged(150, 255);
    EXPECT_FLOAT_EQ(pane->getSplitAmount(), 0.25f);
    touchUp(150, 255);
}

TEST_F(SplitPaneTest, ChildrenOnlyThroughTheSlots) {
    EXPECT_EQ(errorMessageOf([&] { pane->addActor(test::actorAt(0, 0, 1, 1)); }), "Use SplitPane#setWidget.");
    EXPECT_EQ(errorMessageOf([&] { pane->addActorBefore(first.get(), test::actorAt(0, 0, 1, 1)); }),
              "Use SplitPane#setWidget.");
    EXPECT_EQ(errorMessageOf([&] { pane->removeActor(nullptr); }), "actor cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { pane->setMinSplitAmount(1.5f); }), "minAmount has to be >= 0 and <= 1");
    EXPECT_EQ(errorMessageOf([&] { pane->setMaxSplitAmount(-0.1f); }), "maxAmount has to be >= 0 and <= 1");
    // A refused amount leaves the old one in place.
    EXPECT_EQ(pane->getMinSplitAmount(), 0);
    EXPECT_EQ(errorMessageOf([&] { pane->setStyle(nullptr); }), "style cannot be null.");

    EXPECT_FALSE(pane->removeActor(test::actorAt(0, 0, 1, 1).get()));
    EXPECT_EQ(pane->getChildren().size, 2);
    // A child can leave through the pane or through its own remove(); both ways must empty the
    // slot, or the pane would go on laying out a stranger.
    EXPECT_TRUE(pane->removeActor(first.get()));
    EXPECT_EQ(pane->getFirstWidget(), nullptr);
    EXPECT_TRUE(second->remove());
    EXPECT_EQ(pane->getSecondWidget(), nullptr);
    EXPECT_FALSE(pane->hasChildren());
    pane->setSecondWidget(first);
    EXPECT_EQ(first->getParent(), pane.get());
    pane->setSecondWidget(second); // the slot's old widget leaves
    EXPECT_EQ(first->getParent(), nullptr);
}

// 10 units less a handle of 10 leave nothing to share, so the amount has no length to be a part
// of.
TEST_F(SplitPaneTest, APaneNoLargerThanItsHandleDoesNotCrash) {
    pane->setSize(10, 100);
    pane->validate();
    EXPECT_EQ(pane->getFirstWidgetBounds().width, 0);
    EXPECT_EQ(pane->getHandleBounds().x, 0);
}

class SplitPaneDrawTest : public ::testing::Test, public test::DrawnScene {};

TEST_F(SplitPaneDrawTest, EachWidgetIsClippedToItsSide) {
    // Groups whose content reaches far past their sides.
    auto left = test::groupAt(0, 0, 10, 10);
    auto right = test::groupAt(0, 0, 10, 10);
    auto red = quad(1, 0, 0), green = quad(0, 1, 0);
    red->setBounds(0, 0, 100, 100);
    green->setBounds(-50, -50, 200, 200);
    left->addActor(red);
    right->addActor(green);
    // The handle is 4 wide, which leaves 44 of the pane's 48.
    auto pane = make<SplitPane>(left, right, false, make<SplitPane::SplitPaneStyle>(fill(1, 1, 1, 4, 0)));
    pane->setBounds(8, 8, 48, 48);
    pane->setSplitAmount(0.25f); // 11 of 44 to the left
    stage->addActor(pane);
    draw();
    screenshot("widgets-split-pane");

    // From x 8 the columns are 11 red up to 18, 4 white up to 22 and 33 green up to 55. The
    // samples sit on both sides of each edge to catch a shift of one pixel.
    EXPECT_EQ(gl.pixel(8, 8), RED);
    EXPECT_EQ(gl.pixel(18, 55), RED);
    EXPECT_EQ(gl.pixel(19, 30), WHITE); // the handle at 11..15 of the pane
    EXPECT_EQ(gl.pixel(22, 30), WHITE);
    EXPECT_EQ(gl.pixel(23, 30), GREEN);
    EXPECT_EQ(gl.pixel(55, 55), GREEN);
    // The green content reaches beyond the pane, so grey here shows that the clip holds at the
    // outer edges as well.
    EXPECT_EQ(gl.pixel(56, 30), GREY);
    EXPECT_EQ(gl.pixel(30, 56), GREY);
    EXPECT_EQ(gl.count(RED), 11 * 48);
}

} // namespace
} // namespace vuz
