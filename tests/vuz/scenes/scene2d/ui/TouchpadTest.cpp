/*
 * Drives a touchpad with simulated fingers and checks the knob's position, its percentages and the
 * number of change events. Touches are given in stage coordinates and the knob's position in the
 * pad's own, so a touch at (170, 150) is (70, 50) on the pad. The listener's event count runs
 * through a whole test, and its cancel flag refuses changes.
 */
#include "vuz/scenes/scene2d/ui/Touchpad.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/WidgetFixture.h"
#include "vuz/scenes/scene2d/ui/Skin.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::near;
using test::StubDrawable;

// A pad 100 x 100 at (100, 100) with a 20 x 20 knob: the knob's centre travels 40 from the pad's centre.
class TouchpadTest : public test::WidgetTest {
protected:
    TouchpadTest() : WidgetTest(96, 96) {
        pad->setPosition(100, 100);
        pad->addListener(changes);
        stage->addActor(pad);
        // Layout works out the pad's centre and circles, so it has to run before the first touch.
        pad->validate();
    }
    std::vector<float> knob() const { return {pad->getKnobX(), pad->getKnobY()}; }
    std::vector<float> percent() const { return {pad->getKnobPercentX(), pad->getKnobPercentY()}; }

    // The knob's longer side sets its reach in both directions: 50 - 20 / 2 = 40. The height of 16
    // does not count, or it would travel 42 up and down.
    Ref<Touchpad::TouchpadStyle> style =
        make<Touchpad::TouchpadStyle>(make<StubDrawable>(0, 0, 0, 0, 100, 100), make<StubDrawable>(0, 0, 0, 0, 20, 16));
    Ref<Touchpad> pad = make<Touchpad>(10, style);
    Ref<test::Changes> changes = make<test::Changes>();
};

TEST_F(TouchpadTest, TheKnobFollowsTheFingerWithinTheRimOutsideTheDeadZone) {
    EXPECT_EQ(pad->getWidth(), 100) << "sized to its background";
    struct Case {
        const char *name;
        float x, y;
        std::vector<float> knob, percent;
        int events;
    } cases[] = {
        {"inside the dead zone", 155, 155, {50, 50}, {0, 0}, 0},
        {"on the dead zone's edge", 160, 150, {50, 50}, {0, 0}, 0},
        {"halfway right", 170, 150, {70, 50}, {0.5f, 0}, 1},
        {"the knob's reach to the right", 190, 150, {90, 50}, {1, 0}, 2},
        {"beyond the rim, dragged", 150, 300, {50, 90}, {0, 1}, 3},
        {"left and down", 130, 140, {30, 40}, {-0.5f, -0.25f}, 4},
    };
    touchDown(150, 150);
    // A percentage is the distance from the centre over the reach: (70 - 50) / 40 = 0.5. The dead
    // zone of radius 10 includes its edge, so (160, 150) still gives zero. The event counts are
    // running totals; a drag that leaves the percentages unchanged adds none.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        touchDragged(c.x, c.y);
        EXPECT_TRUE(near(knob(), c.knob));
        EXPECT_TRUE(near(percent(), c.percent));
        EXPECT_EQ(changes->count, c.events);
        EXPECT_TRUE(pad->isTouched());
    }
    touchDragged(250, 250);
    EXPECT_NEAR(std::hypot(pad->getKnobPercentX(), pad->getKnobPercentY()), 1, 1e-6) << "a diagonal beyond the rim";
    EXPECT_NEAR(pad->getKnobX(), 50 + 40 / std::sqrt(2.0f), 1e-4);
}

TEST_F(TouchpadTest, LiftingCentresTheKnobUnlessToldNotTo) {
    touchDown(170, 150);
    touchUp(170, 150);
    EXPECT_FALSE(pad->isTouched());
    EXPECT_TRUE(near(knob(), (std::vector<float>{50, 50})));
    EXPECT_EQ(changes->count, 2) << "moved out, then back to the centre";
    touchDown(155, 150);
    touchUp(155, 150);
    EXPECT_EQ(changes->count, 2) << "already at the centre: no event";

    pad->setResetOnTouchUp(false);
    touchDown(170, 150);
    // The lift itself moves the knob: it goes down at 70 but ends at 80, so the percentage is 30 /
    // 40 = 0.75.
    touchUp(180, 150);
    EXPECT_TRUE(near(knob(), {80, 50})) << "left where the finger lifted";
    EXPECT_TRUE(near(percent(), (std::vector<float>{0.75f, 0})));
}

TEST_F(TouchpadTest, OneFingerDrivesThePad) {
    touchDown(170, 150, 0);
    EXPECT_FALSE(touchDown(130, 150, 1)) << "a second finger is not taken";
    // The pad did not take pointer 1, so that pointer's drag and lift leave both the knob and the
    // touched state alone.
    touchDragged(130, 150, 1);
    EXPECT_TRUE(near(percent(), (std::vector<float>{0.5f, 0})));
    touchUp(130, 150, 1);
    EXPECT_TRUE(pad->isTouched());
}

TEST_F(TouchpadTest, OnlyTheTouchDiscHits) {
    struct Case {
        float x, y;
        bool hits;
    } cases[] = {{50, 50, true}, {99, 50, true}, {5, 5, false}, {95, 95, false}, {85, 85, true}};
    // The disc has radius 50 around (50, 50). (85, 85) is about 49.5 away and hits, while (95, 95)
    // is about 63.6 away and misses, though both lie within the pad's rectangle.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(pad->hit(c.x, c.y, true) == pad.get(), c.hits);
    }
    pad->setTouchable(Touchable::disabled);
    EXPECT_EQ(pad->hit(50, 50, true), nullptr);
    EXPECT_EQ(pad->hit(50, 50, false), pad.get());
    pad->setVisible(false);
    EXPECT_EQ(pad->hit(50, 50, false), nullptr);
}

TEST_F(TouchpadTest, ACancelledChangeKeepsTheKnob) {
    touchDown(170, 150);
    changes->cancel = true;
    touchDragged(130, 150);
    EXPECT_TRUE(near(knob(), (std::vector<float>{70, 50})));
    EXPECT_TRUE(near(percent(), (std::vector<float>{0.5f, 0})));
    touchUp(130, 150);
}

TEST_F(TouchpadTest, LayoutCentresTheKnobWithoutAnEvent) {
    touchDown(170, 150);
    touchUp(170, 150);
    pad->setResetOnTouchUp(false);
    // Without the reset the knob stays 20 off the centre, which gives the layout below something
    // to move.
    touchDown(170, 150);
    touchUp(170, 150);
    int events = changes->count;
    pad->setSize(60, 80);
    pad->validate();
    EXPECT_TRUE(near(knob(), (std::vector<float>{30, 40})));
    EXPECT_TRUE(near(percent(), (std::vector<float>{0, 0})));
    EXPECT_EQ(changes->count, events);
}

TEST_F(TouchpadTest, ADeadZoneOfZeroIsOnlyTheCentre) {
    EXPECT_EQ(errorMessageOf([&] { make<Touchpad>(-1, style); }), "deadzoneRadius must be >= 0");
    EXPECT_EQ(errorMessageOf([&] { pad->setDeadzone(-0.5f); }), "deadzoneRadius must be >= 0");
    EXPECT_EQ(errorMessageOf([&] { make<Touchpad>(0, Ref<Touchpad::TouchpadStyle>()); }), "style cannot be null");
    pad->setDeadzone(0);
    pad->validate();
    // With radius 0 this exact point alone counts as the dead zone; an offset of 0.5 already gives
    // 0.5 / 40 and an event.
    pad->calculatePositionAndValue(50, 50, false);
    EXPECT_EQ(changes->count, 0) << "the exact centre";
    pad->calculatePositionAndValue(50.5f, 50, false);
    EXPECT_EQ(percent(), (std::vector<float>{0.5f / 40, 0}));
    EXPECT_EQ(changes->count, 1);
}

TEST_F(TouchpadTest, SkinsGiveTheStyle) {
    skin->add("default", style);
    auto other = make<Touchpad::TouchpadStyle>(*style);
    skin->add("other", other);
    EXPECT_EQ(make<Touchpad>(0, skin)->getStyle(), style);
    EXPECT_EQ(make<Touchpad>(0, skin, "other")->getStyle(), other);
    EXPECT_EQ(other->knob, style->knob);
}

TEST_F(TouchpadTest, Screenshot) {
    style->background = skin->getDrawable("frame");
    style->background->setMinWidth(80);
    style->background->setMinHeight(80);
    style->knob = skin->newDrawable("font", Color(1, 1, 0, 1));
    style->knob->setMinWidth(16);
    style->knob->setMinHeight(16);
    // The drawables' minimum sizes were changed after the pad was built, so the style is set again
    // and the layout redone.
    pad->setStyle(style);
    pad->setBounds(8, 8, 80, 80);
    pad->validate();
    touchDown(48, 48);
    // The finger goes past the rim, so the knob stops at its reach and covers x 72 to 88, leaving
    // the pad's centre uncovered.
    touchDragged(100, 48);
    screenshot("touchpad.png");
    // The knob sits on the right of the pad's rim: its reach is 40 - 8 from the centre.
    EXPECT_EQ(context.pixel(8 + 40 + 32, 48), 0xffff00ffu);
    EXPECT_EQ(context.pixel(8 + 40, 48), 0x00ff00ffu) << "the pad's centre";
    touchUp(100, 48);
}

} // namespace
} // namespace vuz
