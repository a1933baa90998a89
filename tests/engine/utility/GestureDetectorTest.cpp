/*
 * Feeds touches to a GestureDetector and checks which gesture callbacks come out, in which order
 * and with which numbers. The fixture makes the detector the input processor of a headless
 * application; down, drag and up each put in one touch event and run one frame, so the detector
 * has handled it before the next one arrives. Recorder writes the callbacks down as text, which
 * the tests compare. Where a test needs the detector's own answer, it calls the detector directly.
 */
#include "engine/utility/GestureDetector.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/ErrorMessage.h"
#include "support/HeadlessApplication.h"
#include "vuz/utils/Timer.h"

namespace zerel::utility {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;
using vuz::Ref;
using vuz::Vector2;

// The cast drops the fraction, so a velocity of 355.03 is written as 355 and the expected lines
// need no rounding rules.
std::string text(float value) {
    return std::to_string(static_cast<int>(value));
}

class Recorder : public GestureDetector::GestureAdapter {
public:
    bool touchDown(float x, float y, int pointer, int) override {
        add("touchDown " + text(x) + "," + text(y) + " p" + std::to_string(pointer));
        // A fixed false, unlike add's true, so that a test can see the detector hand this answer
        // on to its caller.
        return false;
    }
    bool touchUp(float x, float y, int pointer, int) override {
        return add("touchUp " + text(x) + "," + text(y) + " p" + std::to_string(pointer));
    }
    bool tap(float x, float y, int count, int) override {
        return add("tap " + text(x) + "," + text(y) + " x" + std::to_string(count));
    }
    bool longPress(float x, float y) override {
        add("longPress " + text(x) + "," + text(y));
        return longPressResult;
    }
    bool fling(float vx, float vy, int) override { return add("fling " + text(vx) + "," + text(vy)); }
    bool pan(float x, float y, float dx, float dy) override {
        return add("pan " + text(x) + "," + text(y) + " by " + text(dx) + "," + text(dy));
    }
    bool zoom(float initial, float distance) override { return add("zoom " + text(initial) + " to " + text(distance)); }
    // Only the x values are kept, which is enough because the pinch test moves its fingers along y
    // = 100.
    bool pinch(Vector2 i1, Vector2 i2, Vector2 p1, Vector2 p2) override {
        return add("pinch " + text(i1.x) + "," + text(i2.x) + " to " + text(p1.x) + "," + text(p2.x));
    }
    // Answers true so that a callback can record itself and report the gesture as handled in one
    // expression.
    bool add(const std::string &call) {
        calls.push_back(call);
        return true;
    }
    Calls calls;
    // Decides whether a long press counts as handled; with false the press goes on and may still
    // end in a tap.
    bool longPressResult = true;
};

// Touches through the headless input, one frame per event, on a clock that moves only when told; the board's
// settings (long press 0.5 s).
class GameGestureTest : public ::testing::Test {
protected:
    void SetUp() override { app.input().setInputProcessor(detector); }

    void down(int x, int y, int pointer = 0) {
        app.input().pressTouch(x, y, pointer);
        app.frame();
    }
    void drag(int x, int y, int pointer = 0) {
        app.input().moveTouch(x, y, pointer);
        app.frame();
    }
    void up(int x, int y, int pointer = 0) {
        app.input().releaseTouch(x, y, pointer);
        app.frame();
    }
    void tap(int x, int y) {
        down(x, y);
        up(x, y);
    }
    // Moves the clock without running a frame, so the detector sees the new time only with the
    // next event.
    void wait(std::chrono::nanoseconds step) { app.clock().advance(step); }
    Calls taps() const {
        Calls out;
        // Searching backwards from position 0 matches only at the start of the line, so this is a
        // prefix test.
        for (auto &call : recorder->calls)
            if (call.rfind("tap", 0) == 0) out.push_back(call);
        return out;
    }

    vuz::test::HeadlessApplication app{nullptr};
    Ref<Recorder> recorder = vuz::make<Recorder>();
    // Declared after recorder, which its initialiser passes on. The numbers are the tap square of
    // 20 pixels, the tap interval of 0.4 s, the long press of 0.5 s and the fling delay of 0.15 s.
    Ref<GestureDetector> detector = vuz::make<GestureDetector>(20, 0.4f, 0.5f, 0.15f, recorder);
};

// Two taps, the second one gap later and dx, dy away. Press and release of a tap happen at the
// same clock time, so gap is the whole time between the taps.
struct SeriesCase {
    const char *name;
    std::chrono::milliseconds gap;
    int dx, dy;
    Calls taps;
};

class TapSeriesTest : public GameGestureTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(TapSeriesTest, ASecondTapCountsOnOnlyWithinTimeAndTheStrictSquare) {
    const SeriesCase &c = GetParam();
    tap(100, 100);
    wait(c.gap);
    tap(100 + c.dx, 100 + c.dy);
    EXPECT_EQ(taps(), c.taps);
}

// The time limit is inclusive and the distance limit is not: 400 ms still counts on, 401 ms does
// not, and 20 pixels along either axis starts anew. The offset (19, -19) is about 27 pixels away
// in a straight line yet still counts, because each axis is compared by itself.
INSTANTIATE_TEST_SUITE_P(
    Table, TapSeriesTest,
    ::testing::Values(SeriesCase{"close", 300ms, 19, -19, {"tap 100,100 x1", "tap 119,81 x2"}},
                      SeriesCase{"late", 401ms, 0, 0, {"tap 100,100 x1", "tap 100,100 x1"}},
                      SeriesCase{"exactlyTheInterval", 400ms, 0, 0, {"tap 100,100 x1", "tap 100,100 x2"}},
                      SeriesCase{"twentyAway", 100ms, 20, 0, {"tap 100,100 x1", "tap 120,100 x1"}},
                      SeriesCase{"twentyAwayInY", 100ms, 0, 20, {"tap 100,100 x1", "tap 100,120 x1"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The place stays within the square throughout, so only time decides: 300 ms continues the series
// to x2, while 500 ms exceeds the 400 ms interval and the count returns to 1.
TEST_F(GameGestureTest, AThirdTapAfterHalfASecondStartsANewSeries) {
    tap(50, 50);
    wait(300ms);
    tap(55, 52);
    wait(500ms);
    tap(50, 50);
    EXPECT_EQ(taps(), (Calls{"tap 50,50 x1", "tap 55,52 x2", "tap 50,50 x1"}));
}

TEST_F(GameGestureTest, MovingTwentyPixelsLeavesTheSquareAndPans) {
    down(0, 0);
    drag(19, 0);
    EXPECT_FALSE(detector->isPanning()) << "19 pixels is still inside";
    drag(20, 0);
    EXPECT_TRUE(detector->isPanning());
    // The move to 19 is not reported but is remembered as the last position, so the first pan goes
    // by 20 - 19 = 1 and not by 20.
    EXPECT_EQ(recorder->calls, (Calls{"touchDown 0,0 p0", "pan 20,0 by 1,0"}));
}

struct ReleaseCase {
    const char *name;
    std::chrono::milliseconds rest;
    const char *last;
};

class ReleaseTest : public GameGestureTest, public ::testing::WithParamInterface<ReleaseCase> {};

// The delay itself is excluded: a rest of 149 ms flings, 150 ms does not. By the means given
// below, 149 ms yields 20 px per 56.33 ms, or 355 px/s, and 10 ms yields 20 px per 10 ms, or 2000
// px/s.
TEST_P(ReleaseTest, ADragReleasedSoonAfterItsLastMoveFlingsElseEndsInTouchUp) {
    down(0, 0);
    wait(10ms);
    drag(30, 0);
    wait(10ms);
    drag(60, 0);
    wait(GetParam().rest);
    up(60, 0);
    // Only the last call is compared, since the two drags have already left pans in the record.
    EXPECT_EQ(recorder->calls.back(), GetParam().last);
    EXPECT_FALSE(detector->isPanning());
}

// Fling: samples 30 px/10 ms, 30 px/10 ms and 0 px/rest: mean 20 px per (20 + rest)/3 ms.
INSTANTIATE_TEST_SUITE_P(Table, ReleaseTest,
                         ::testing::Values(ReleaseCase{"quick", 10ms, "fling 2000,0"},
                                           ReleaseCase{"justUnderTheDelay", 149ms, "fling 355,0"},
                                           ReleaseCase{"atTheDelay", 150ms, "touchUp 60,0 p0"},
                                           ReleaseCase{"rested", 1000ms, "touchUp 60,0 p0"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GameGestureTest, AnAcceptedLongPressSilencesTheRestOfThePress) {
    down(50, 60);
    ASSERT_TRUE(app.frameAfter(500ms, 1));
    EXPECT_TRUE(detector->isLongPressed(0.4f));
    // Called directly to see the answers. A move of 150 pixels would otherwise pan, but after an
    // accepted long press both calls answer false and record nothing.
    EXPECT_FALSE(detector->touchDragged(200.0f, 60.0f, 0));
    EXPECT_FALSE(detector->touchUp(200.0f, 60.0f, 0, 0));
    EXPECT_EQ(recorder->calls, (Calls{"touchDown 50,60 p0", "longPress 50,60"}));
}

TEST_F(GameGestureTest, ADeclinedLongPressStillEndsInATap) {
    recorder->longPressResult = false;
    down(50, 60);
    ASSERT_TRUE(app.frameAfter(500ms, 1));
    // Two pixels aside is still within the square, and the half second of holding does not rule
    // out a tap.
    up(52, 60);
    EXPECT_EQ(recorder->calls, (Calls{"touchDown 50,60 p0", "longPress 50,60", "tap 52,60 x1"}));
}

TEST_F(GameGestureTest, ASecondFingerPinchesAndLiftingEitherLeavesAPanWithoutATap) {
    for (int lifted = 0; lifted < 2; lifted++) {
        SCOPED_TRACE(lifted);
        // Both rounds share one recorder, and the fixed indices below count from the start of a
        // round: two touchDowns, then pinch, zoom and pan.
        recorder->calls.clear();
        down(100, 100, 0);
        down(200, 100, 1);
        drag(250, 100, 1);
        up(lifted == 0 ? 100 : 250, 100, lifted);
        // The pointers are 0 and 1, so this is the finger still down. It moves on by 30 pixels
        // from 100 or by 40 from 250.
        int staying = 1 - lifted;
        drag(staying == 0 ? 70 : 290, 100, staying);
        up(staying == 0 ? 70 : 290, 100, staying);
        ASSERT_GE(recorder->calls.size(), 5u);
        EXPECT_EQ(recorder->calls[2], "pinch 100,200 to 100,250");
        EXPECT_EQ(recorder->calls[3], "zoom 100 to 150");
        EXPECT_EQ(recorder->calls[4].substr(0, 3), "pan") << "the remaining finger pans at once";
        for (auto &call : recorder->calls)
            EXPECT_NE(call.substr(0, 3), "tap");
    }
}

TEST_F(GameGestureTest, ASecondFingerCancelsTheLongPress) {
    down(100, 100, 0);
    down(200, 100, 1);
    class Probe : public vuz::Timer::Task {
        void run() override {}
    };
    // Scheduled while the clock still stands at the touches, so it falls due together with the
    // long press, had that survived. It proves that the timer did run at that moment.
    vuz::Timer::schedule(vuz::make<Probe>(), 0.5f);
    ASSERT_TRUE(app.frameAfter(500ms, 1));
    EXPECT_EQ(app.postedCount(), 1) << "only the probe fell due";
    for (auto &call : recorder->calls)
        EXPECT_EQ(call.find("longPress"), std::string::npos);
}

TEST_F(GameGestureTest, AThirdFingerIsIgnored) {
    // Pointers count from 0, so 2 is the third finger. Not even its touchDown reaches the
    // listener.
    EXPECT_FALSE(detector->touchDown(5.0f, 5.0f, 2, 0));
    EXPECT_FALSE(detector->touchDragged(50.0f, 5.0f, 2));
    EXPECT_FALSE(detector->touchUp(50.0f, 5.0f, 2, 0));
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(GameGestureTest, TouchDownPassesTheListenersAnswerAndNoSampleMeansNoVelocity) {
    EXPECT_FALSE(detector->touchDown(5, 5, 0, 0));
    GestureDetector::VelocityTracker tracker;
    // The tracker has a starting point but no movement to average yet, and the velocity is then 0.
    tracker.start(1, 1, 100);
    EXPECT_EQ(tracker.getVelocityX(), 0.0f);
    EXPECT_EQ(tracker.getVelocityY(), 0.0f);
}

TEST_F(GameGestureTest, TheSettingsConvertSecondsToNanoseconds) {
    detector->setTapCountInterval(0.25f);
    // Unlike the tap interval this setter takes nanoseconds as they are, so 7 stays 7. The
    // constructor does convert: its default delay reads back as 150000000.
    detector->setMaxFlingDelay(7);
    detector->setTapSquareSize(5);
    EXPECT_EQ(detector->tapCountInterval, 250000000);
    EXPECT_EQ(detector->maxFlingDelay, 7);
    EXPECT_EQ(detector->tapSquareSize, 5.0f);
    auto plain = vuz::make<GestureDetector>(recorder);
    EXPECT_EQ(plain->longPressSeconds, 1.1f);
    EXPECT_EQ(plain->maxFlingDelay, 150000000);
}

} // namespace
} // namespace zerel::utility
