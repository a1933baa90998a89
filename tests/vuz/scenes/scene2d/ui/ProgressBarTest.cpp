/*
 * Drives progress bars and sliders on a test stage and checks their values, events, layout and
 * drawing. A value comes from a call or from the pointer, is rounded to the step and kept in
 * range, and is offered to listeners, which may cancel it; the value shown may then follow it over
 * time. The tests fill shared style objects with stub drawables that record where they were drawn.
 * A widget reads its style when asked or drawn, so some tests change the style after making the
 * widget. The sliders add snapping, dragging and looks that depend on the pointer.
 */
#include "vuz/scenes/scene2d/ui/ProgressBar.h"

#include <functional>

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/WidgetFixture.h"
#include "vuz/math/Interpolation.h"
#include "vuz/math/Rectangle.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/ui/Slider.h"
#include "vuz/utils/FloatArray.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::StubDrawable;

// Key code held during one case of the pointer test to switch snapping off.
constexpr int SHIFT_LEFT = 59;

// Gives the latest rectangle as x, y, width and height. A drawable that was never drawn gives an
// empty list, so a comparison fails cleanly instead of reading a missing element.
std::vector<float> lastDraw(const Ref<StubDrawable> &drawable) {
    if (drawable->draws.empty()) return {};
    const Rectangle &r = drawable->draws.back();
    return {r.x, r.y, r.width, r.height};
}

// Both styles start without drawables, so a test sets just the parts it looks at, and one listener
// counts the events of all widgets made through the helpers.
class ProgressBarTest : public test::WidgetTest {
protected:
    ProgressBarTest() : WidgetTest(160, 48) {}

    Ref<ProgressBar> bar(float min, float max, float step, bool vertical = false) {
        auto made = make<ProgressBar>(min, max, step, vertical, style);
        // Attached after construction, so the count starts with the first change a test makes.
        made->addListener(changes);
        stage->addActor(made);
        return made;
    }
    Ref<Slider> slider(float min, float max, float step, bool vertical = false) {
        auto made = make<Slider>(min, max, step, vertical, sliderStyle);
        made->addListener(changes);
        stage->addActor(made);
        return made;
    }

    Ref<ProgressBar::ProgressBarStyle> style = make<ProgressBar::ProgressBarStyle>();
    Ref<Slider::SliderStyle> sliderStyle = make<Slider::SliderStyle>();
    Ref<test::Changes> changes = make<test::Changes>();
};

TEST_F(ProgressBarTest, ValuesRoundToWholeStepsHalvesUpAndClamp) {
    auto tenths = bar(0, 1, 0.1f);
    // 0.26 is 2.6 steps, which rounds to 3 steps or 0.3.
    EXPECT_TRUE(tenths->setValue(0.26f));
    EXPECT_FLOAT_EQ(tenths->getValue(), 0.3f);
    // 0.31 is 3.1 steps and rounds to the value already stored, so the call returns false and
    // fires no event.
    EXPECT_FALSE(tenths->setValue(0.31f)) << "also three steps";
    EXPECT_EQ(changes->count, 1);

    auto whole = bar(-10, 10, 1);
    struct Case {
        // Halves go up, not away from zero: 2.5 becomes 3 but -2.5 becomes -2. Values beyond the
        // range end at its limits.
        float given, stored;
    } cases[] = {{2.5f, 3}, {-2.5f, -2}, {2.49f, 2}, {-2.51f, -3}, {25, 10}, {-25, -10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        whole->setValue(c.given);
        EXPECT_EQ(whole->getValue(), c.stored);
    }
    // The last case left the value at -10, the minimum, so the fraction is 0.
    EXPECT_FLOAT_EQ(whole->getPercent(), 0);
}

TEST_F(ProgressBarTest, AChangeAnimatesTheVisualValueOverItsDuration) {
    auto animated = bar(0, 1, 0.01f);
    animated->setAnimateDuration(0.5f);
    int requests = app.graphics().renderingRequests();
    animated->setValue(1);
    EXPECT_TRUE(animated->isAnimating());
    // The stored value is 1 at once; only the shown one starts from 0 and travels.
    EXPECT_FLOAT_EQ(animated->getVisualValue(), 0);
    // Half of the 0.5 s duration, so the bar is shown halfway.
    stage->act(0.25f);
    EXPECT_FLOAT_EQ(animated->getVisualValue(), 0.5f);
    EXPECT_FLOAT_EQ(animated->getVisualPercent(), 0.5f);
    EXPECT_FLOAT_EQ(animated->getPercent(), 1);
    EXPECT_GT(app.graphics().renderingRequests(), requests) << "an animating bar asks for frames";
    stage->act(0.25f);
    EXPECT_FALSE(animated->isAnimating());
    EXPECT_FLOAT_EQ(animated->getVisualValue(), 1);

    // A change during an animation starts from where the bar is shown.
    animated->setValue(0);
    stage->act(0.25f);
    // The bar is shown at 0.5 on its way down from 1, and the new animation starts there rather
    // than at 0.
    animated->setValue(1);
    EXPECT_FLOAT_EQ(animated->getVisualValue(), 0.5f);
    // Ends the animation early: the shown value jumps to the stored one.
    animated->updateVisualValue();
    EXPECT_FLOAT_EQ(animated->getVisualValue(), 1);

    // From here the listener cancels each change, so the old value must come back.
    changes->cancel = true;
    EXPECT_FALSE(animated->setValue(0));
    EXPECT_EQ(animated->getValue(), 1);
    EXPECT_FALSE(animated->isAnimating()) << "a cancelled change neither moves nor animates";

    // The two curves act at different places: the first bends the animation's progress, the second
    // the shown fraction.
    animated->setAnimateInterpolation(Interpolation::pow2In());
    animated->setVisualInterpolation(Interpolation::pow2In());
    changes->cancel = false;
    animated->setValue(0);
    stage->act(0.25f);
    EXPECT_FLOAT_EQ(animated->getVisualValue(), 0.75f) << "1 - 0.5^2 of the way from 1 to 0";
    // The shown value 0.75 is itself left alone; its fraction is squared again, 0.75 * 0.75 =
    // 0.5625.
    EXPECT_FLOAT_EQ(animated->getVisualPercent(), 0.5625f) << "the shown fraction reshaped too";
}

TEST_F(ProgressBarTest, ProgrammaticEventsCanBeSwitchedOff) {
    auto quiet = bar(0, 10, 1);
    quiet->setProgrammaticChangeEvents(false);
    // The change still happens and is reported by the return value; only the event is left out.
    EXPECT_TRUE(quiet->setValue(4));
    EXPECT_EQ(changes->count, 0);
}

TEST_F(ProgressBarTest, RangeAndStepChanges) {
    auto ranged = bar(0, 10, 1);
    ranged->setValue(2);
    changes->count = 0;
    // The value 2 lies below the new minimum, so it moves to 5 and fires an event.
    ranged->setRange(5, 10);
    EXPECT_EQ(ranged->getValue(), 5);
    EXPECT_EQ(changes->count, 1);
    ranged->setRange(0, 6);
    EXPECT_EQ(ranged->getValue(), 5) << "a value inside stays";
    ranged->setRange(0, 3);
    EXPECT_EQ(ranged->getValue(), 3);
    ranged->setStepSize(2);
    EXPECT_EQ(ranged->getValue(), 3) << "not rounded again";

    // A range of no width is accepted, and its fractions are 0 instead of a division by zero.
    auto empty = bar(4, 4, 1);
    EXPECT_EQ(empty->getPercent(), 0);
    EXPECT_EQ(empty->getVisualPercent(), 0);
}

TEST_F(ProgressBarTest, Errors) {
    auto ranged = bar(0, 10, 1);
    // The calls are kept as functions so that each runs inside errorMessageOf, which returns the
    // text of its error. The skin case also shows that the vertical flag decides which style name
    // is looked up.
    struct Case {
        const char *name;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"max below min", [&] { make<ProgressBar>(5, 1, 1, false, style); }, "max must be > min. min,max: 5.0, 1.0"},
        {"no step", [&] { make<ProgressBar>(0, 1, 0, false, style); }, "stepSize must be > 0: 0.0"},
        {"no style", [&] { make<ProgressBar>(0, 1, 1, false, Ref<ProgressBar::ProgressBarStyle>()); },
         "style cannot be null."},
        {"range upside down", [&] { ranged->setRange(10, 5); }, "min must be <= max: 10.0 <= 5.0"},
        {"negative step", [&] { ranged->setStepSize(-0.5f); }, "steps must be > 0: -0.5"},
        {"no curve", [&] { ranged->setAnimateInterpolation(nullptr); }, "animateInterpolation cannot be null."},
        {"skin without the style", [&] { make<ProgressBar>(0, 1, 1, true, skin); },
         "No vuz::ProgressBar::ProgressBarStyle registered with name: default-vertical"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorMessageOf(c.call), c.message);
    }
    // The refused calls must have left the range and the step as they were.
    EXPECT_EQ(ranged->getMinValue(), 0);
    EXPECT_EQ(ranged->getMaxValue(), 10);
    EXPECT_EQ(ranged->getStepSize(), 1);
}

TEST_F(ProgressBarTest, HorizontalPartsFollowTheValue) {
    // The stub's arguments are the top, left, bottom and right insets, then the minimum width and
    // height. A width of 0 for the two track parts leaves their length to the bar.
    auto knob = make<StubDrawable>(0, 0, 0, 0, 20, 10), before = make<StubDrawable>(0, 0, 0, 0, 0, 6),
         after = make<StubDrawable>(0, 0, 0, 0, 0, 4);
    style->knob = knob;
    style->knobBefore = before;
    style->knobAfter = after;
    auto half = bar(0, 100, 1);
    half->setBounds(0, 0, 100, 20);
    half->setValue(50);
    half->draw(*batch, 1);
    // The knob can travel 100 - 20 = 80, and half of that is 40. The part before it ends at the
    // knob's middle, 40 + 10 = 50, where the part after it begins. Each is centred in the height
    // of 20, so the knob sits at (20 - 10) / 2 = 5.
    EXPECT_EQ(half->getKnobPosition(), 40);
    EXPECT_EQ(lastDraw(knob), (std::vector<float>{40, 5, 20, 10}));
    EXPECT_EQ(lastDraw(before), (std::vector<float>{0, 7, 50, 6}));
    EXPECT_EQ(lastDraw(after), (std::vector<float>{50, 8, 50, 4}));

    // A background insets the track by its side widths and sits centred at its own height.
    auto background = make<StubDrawable>(0, 3, 0, 7, 0, 9);
    style->background = background;
    half->setBounds(10, 10, 110, 20);
    half->setValue(25);
    half->draw(*batch, 1);
    // Centring gives 10 + (20 - 9) / 2 = 15.5, which rounds to 16.
    EXPECT_EQ(lastDraw(background), (std::vector<float>{10, 16, 110, 9}));
    // The insets leave 110 - 3 - 7 = 100, less 20 for the knob, and a quarter of 80 is 20. The
    // position is relative to the bar, so the knob is drawn at 10 + 23 = 33.
    EXPECT_EQ(half->getKnobPosition(), 3 + 20);
    EXPECT_EQ(lastDraw(knob), (std::vector<float>{33, 15, 20, 10}));
    EXPECT_EQ(lastDraw(before), (std::vector<float>{13, 17, 30, 6}));

    // Rounding puts every part on whole units unless switched off.
    half->setBounds(0.25f, 0.25f, 100, 20);
    half->draw(*batch, 1);
    // Now the knob travels 100 - 10 - 20 = 70, and a quarter is 17.5. With the inset of 3 and the
    // bar at 0.25 that makes 20.75, drawn at 21.
    EXPECT_EQ(lastDraw(knob), (std::vector<float>{21, 5, 20, 10}));
    half->setRound(false);
    half->draw(*batch, 1);
    EXPECT_EQ(lastDraw(knob), (std::vector<float>{20.75f, 5.25f, 20, 10}));
}

TEST_F(ProgressBarTest, VerticalPartsFollowTheValueUpwards) {
    auto knob = make<StubDrawable>(0, 0, 0, 0, 10, 20), background = make<StubDrawable>(2, 0, 4, 0, 6, 0),
         before = make<StubDrawable>(0, 0, 0, 0, 8, 0);
    style->knob = knob;
    style->background = background;
    style->knobBefore = before;
    auto column = bar(0, 10, 1, true);
    // The wider of the knob at 10 and the background at 6; the length along the bar is a fixed
    // 140.
    EXPECT_EQ(column->getPrefWidth(), 10);
    EXPECT_EQ(column->getPrefHeight(), 140);
    column->setBounds(0, 0, 20, 106);
    column->setValue(10);
    column->draw(*batch, 1);
    EXPECT_EQ(lastDraw(background), (std::vector<float>{7, 0, 6, 106}));
    // The insets leave 106 - 2 - 4 = 100 and the knob 80 to travel. At the maximum it stands 80
    // above the bottom inset of 4, and the part before it reaches its middle, 80 + 10 = 90.
    EXPECT_EQ(column->getKnobPosition(), 4 + 80);
    EXPECT_EQ(lastDraw(knob), (std::vector<float>{5, 84, 10, 20}));
    EXPECT_EQ(lastDraw(before), (std::vector<float>{6, 4, 8, 90}));
}

TEST_F(ProgressBarTest, PreferredSizesAndDisabledLooks) {
    auto normal = make<StubDrawable>(0, 0, 0, 0, 5, 12), off = make<StubDrawable>(0, 0, 0, 0, 30, 30);
    style->background = normal;
    style->disabledBackground = off;
    style->knob = make<StubDrawable>(0, 0, 0, 0, 8, 8);
    auto row = bar(0, 1, 1);
    EXPECT_EQ(row->getPrefWidth(), 140);
    // The taller of the background at 12 and the knob at 8.
    EXPECT_EQ(row->getPrefHeight(), 12);
    EXPECT_EQ(row->getWidth(), 140) << "made at its preferred size";
    row->setDisabled(true);
    EXPECT_EQ(row->getBackgroundDrawable(), off);
    EXPECT_EQ(row->getKnobDrawable(), style->knob) << "no disabled knob: the knob";
    EXPECT_EQ(row->getPrefHeight(), 30) << "the current background counts";
}

TEST_F(ProgressBarTest, SkinsGiveStylesByOrientation) {
    skin->add("default-horizontal", style);
    // A copy, so that the vertical lookup can be told apart from the horizontal one by identity.
    skin->add("default-vertical", make<ProgressBar::ProgressBarStyle>(*style));
    // The same name as the bar's style: the skin keeps styles by type as well as name, so neither
    // replaces the other.
    skin->add("default-horizontal", sliderStyle);
    EXPECT_EQ(make<ProgressBar>(0, 1, 1, false, skin)->getStyle(), style);
    EXPECT_NE(make<ProgressBar>(0, 1, 1, true, skin)->getStyle(), style);
    EXPECT_EQ(make<Slider>(0, 1, 1, false, skin)->getStyle(), sliderStyle);
    EXPECT_EQ(Class::of<Slider::SliderStyle>()->getSuperclass(), Class::of<ProgressBar::ProgressBarStyle>());
}

// --- Slider ---

TEST_F(ProgressBarTest, ThePointerPlaceBecomesTheValueSnappedUnlessShiftIsHeld) {
    // Without a knob or background nothing is taken off the track, so on a width of 100 the x of
    // the pointer is the value.
    auto knobless = slider(0, 100, 1);
    knobless->setBounds(0, 0, 100, 20);
    auto snaps = make<FloatArray>();
    snaps->add(0);
    snaps->add(50);
    snaps->add(100);
    knobless->setSnapToValues(snaps, 5);
    // The threshold of 5 is inclusive: 55 still snaps to 50, while 44 is 6 away and stays. With
    // shift held, 47 stays too.
    struct Case {
        float x;
        bool shift;
        float value;
    } cases[] = {{47, false, 50}, {44, false, 44}, {55, false, 50}, {97, false, 100}, {47, true, 47}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        // Shift stays down for both the press and the release, then is let go so the next case
        // would start without it.
        if (c.shift) app.input().pressKey(SHIFT_LEFT);
        touchDown(c.x, 10);
        touchUp(c.x, 10);
        if (c.shift) app.input().releaseKey(SHIFT_LEFT);
        EXPECT_EQ(knobless->getValue(), c.value);
    }
    EXPECT_EQ(knobless->snap(52.5f), 50) << "a tie goes to the earlier snap value";
    // Without snap values a value is returned as it is, although 49 is within 5 of 50.
    knobless->setSnapToValues(nullptr, 5);
    EXPECT_EQ(knobless->snap(49), 49);
}

TEST_F(ProgressBarTest, AnEmptySetOfSnapValuesSnapsNothing) {
    auto unsnapped = slider(0, 100, 1);
    // The threshold spans the whole range, so only the lack of snap values can leave 49 alone.
    unsnapped->setSnapToValues(make<FloatArray>(), 100);
    EXPECT_EQ(unsnapped->snap(49), 49);
}

TEST_F(ProgressBarTest, ADragFiresOnItsWayAndAlwaysOnceAtItsEnd) {
    sliderStyle->background = make<StubDrawable>(0, 5, 0, 5);
    sliderStyle->knob = make<StubDrawable>(0, 0, 0, 0, 10, 10);
    auto dragged = slider(0, 80, 1);
    dragged->setBounds(0, 0, 100, 20);
    touchDown(50, 10); // (50 - 5 - 5) / (90 - 10) of the range
    EXPECT_TRUE(dragged->isDragging());
    EXPECT_EQ(dragged->getValue(), 40);
    // (70 - 5 - 5) / 80 is 0.75 of the range, or 60. The press and this move have each fired one
    // event.
    touchDragged(70, 10);
    EXPECT_EQ(dragged->getValue(), 60);
    EXPECT_EQ(changes->count, 2);
    touchUp(70, 10);
    EXPECT_FALSE(dragged->isDragging());
    EXPECT_EQ(changes->count, 3) << "released where it was: one more event for the drag's end";

    // The slider already stands at 60, so this press starts a drag without an event.
    touchDown(70, 10);
    touchDragged(300, 10);
    EXPECT_EQ(dragged->getValue(), 80) << "beyond the end: the maximum";
    EXPECT_EQ(changes->count, 4) << "pressing on the value changed nothing";
    stage->cancelTouchFocus();
    EXPECT_FALSE(dragged->isDragging());
    EXPECT_EQ(changes->count, 5) << "a cancelled drag fires without moving";
    EXPECT_EQ(dragged->getValue(), 80);
}

TEST_F(ProgressBarTest, WhoMayDrag) {
    auto guarded = slider(0, 100, 1);
    guarded->setBounds(0, 0, 100, 20);
    // The last two arguments of the touch calls are the pointer and the button.
    guarded->setButton(1);
    touchDown(30, 10, 0, 0);
    EXPECT_FALSE(guarded->isDragging()) << "only the set button";
    touchUp(30, 10, 0, 0);
    touchDown(30, 10, 0, 1);
    EXPECT_TRUE(guarded->isDragging());
    // Pointer 0 is still dragging, so even the right button on pointer 1 is ignored.
    touchDown(60, 10, 1, 1);
    EXPECT_EQ(guarded->getValue(), 30) << "a second pointer is refused";
    touchUp(60, 10, 1, 1);
    touchUp(30, 10, 0, 1);

    // Disabled only after both pointers are released, so the next press is judged on its own.
    guarded->setDisabled(true);
    touchDown(80, 10, 0, 1);
    EXPECT_FALSE(guarded->isDragging());
    touchUp(80, 10, 0, 1);
    EXPECT_EQ(guarded->getValue(), 30);
}

TEST_F(ProgressBarTest, SliderLooksByState) {
    // All four stubs are alike in size and told apart by identity alone.
    auto normal = make<StubDrawable>(0, 0, 0, 0), over = make<StubDrawable>(0, 0, 0, 0),
         down = make<StubDrawable>(0, 0, 0, 0), off = make<StubDrawable>(0, 0, 0, 0);
    sliderStyle->knob = normal;
    sliderStyle->knobOver = over;
    sliderStyle->knobDown = down;
    sliderStyle->disabledKnob = off;
    auto looked = slider(0, 100, 1);
    looked->setBounds(0, 0, 100, 20);
    app.setType(Application::ApplicationType::Desktop);
    EXPECT_EQ(looked->getKnobDrawable(), normal);
    mouseMoved(50, 10);
    // No time passes; the act lets the stage work out which actor the mouse is over now.
    stage->act(0);
    EXPECT_TRUE(looked->isOver());
    EXPECT_EQ(looked->getKnobDrawable(), over);
    touchDown(50, 10);
    // The mouse is still over the slider, so the pressed look wins over the hovering one.
    EXPECT_EQ(looked->getKnobDrawable(), down);
    looked->setDisabled(true);
    // The disabled look in turn wins over the pressed one, as the button has not been released
    // yet.
    EXPECT_EQ(looked->getKnobDrawable(), off);
    touchUp(50, 10);
    looked->setDisabled(false);
    mouseMoved(300, 300);
    stage->act(0);
    EXPECT_EQ(looked->getKnobDrawable(), normal);

    auto plain = make<Slider>(0, 1, 1, false, sliderStyle);
    plain->setStyle(style);
    // Set after the style was given to the slider, which still finds it: the knob is read from the
    // style when asked for.
    style->knob = normal;
    EXPECT_EQ(plain->getStyle(), nullptr) << "a plain bar style is no slider style";
    EXPECT_EQ(plain->getKnobDrawable(), normal);
}

TEST_F(ProgressBarTest, VisualPercentGoesThroughTheInverseCurve) {
    auto curved = slider(0, 100, 1);
    curved->setVisualInterpolationInverse(Interpolation::pow2In());
    // The curve squares the fraction: 0.5 becomes 0.25, or 25 of 100.
    curved->setVisualPercent(0.5f);
    EXPECT_EQ(curved->getValue(), 25);
}

TEST_F(ProgressBarTest, Screenshot) {
    sliderStyle->background = skin->getDrawable("frame");
    sliderStyle->knobBefore = skin->getDrawable("plain");
    sliderStyle->knob = skin->newDrawable("font", Color(1, 1, 0, 1)); // the white region, tinted
    // The minimum sizes set what is drawn: a knob of 8 by 16 and a fill 6 high.
    sliderStyle->knob->setMinWidth(8);
    sliderStyle->knob->setMinHeight(16);
    sliderStyle->knobBefore->setMinHeight(6);
    auto shown = slider(0, 10, 1);
    shown->setBounds(4, 4, 150, 20);
    shown->setValue(4);
    screenshot("slider.png");
    // The blue part runs from the left up to the yellow knob at 40 % of the free track.
    EXPECT_EQ(context.pixel(30, 14), 0x0000ffffu);
    // The sum adds the bar's x, the frame's left side, the knob's approximate start and half its
    // width of 8, so the sample falls inside the knob.
    EXPECT_EQ(context.pixel(4 + 2 + 56 + 4, 14), 0xffff00ffu);
    EXPECT_EQ(context.pixel(120, 14), 0x00ff00ffu) << "the frame's centre after the knob";
}

} // namespace
} // namespace vuz
