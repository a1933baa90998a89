/*
 * Feeds touches through a headless application into a gesture detector and compares the gestures
 * it reports with an expected list of strings. An input call queues the event, the next frame
 * delivers it, and the detector calls the recorder, which appends one line per gesture. Time comes
 * from a clock that tests advance by hand, so intervals and velocities are exact. Long presses
 * take another path: the timer posts a task once it is due, and a frame has to run it.
 */
#include "vuz/input/GestureDetector.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/ErrorMessage.h"
#include "support/HeadlessApplication.h"
#include "vuz/utils/Timer.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

// Prints six decimals, which is why the expected strings read like 50.000000.
std::string text(float value) {
    return std::to_string(value);
}

// Writes down each callback in order of arrival and reports it as handled. Only longPress can
// answer differently, because its result decides what becomes of the rest of the touch.
class Recorder : public GestureDetector::GestureAdapter {
public:
    bool touchDown(float x, float y, int pointer, int) override {
        return add("touchDown " + text(x) + "," + text(y) + " p" + std::to_string(pointer));
    }
    bool tap(float x, float y, int count, int button) override {
        // Kept apart from the text so the tap tests can compare bare counts without spelling out
        // positions.
        counts.push_back(count);
        return add("tap " + text(x) + "," + text(y) + " x" + std::to_string(count) + " b" + std::to_string(button));
    }
    bool longPress(float x, float y) override {
        add("longPress " + text(x) + "," + text(y));
        return longPressResult;
    }
    bool fling(float velocityX, float velocityY, int) override {
        return add("fling " + text(velocityX) + "," + text(velocityY));
    }
    bool pan(float x, float y, float deltaX, float deltaY) override {
        return add("pan " + text(x) + "," + text(y) + " by " + text(deltaX) + "," + text(deltaY));
    }
    bool panStop(float x, float y, int, int) override { return add("panStop " + text(x) + "," + text(y)); }
    bool zoom(float initialDistance, float distance) override {
        return add("zoom " + text(initialDistance) + " to " + text(distance));
    }
    bool pinch(const Vector2 &initial1, const Vector2 &initial2, const Vector2 &pointer1,
               const Vector2 &pointer2) override {
        return add("pinch " + text(initial1.x) + "," + text(initial2.x) + " to " + text(pointer1.x) + "," +
                   text(pointer2.x));
    }
    void pinchStop() override { add("pinchStop"); }

    bool add(const std::string &call) {
        calls.push_back(call);
        return true;
    }

    Calls calls;
    std::vector<int> counts;
    bool longPressResult = true;
};

// Plays touches through the headless input, one frame per event, on a clock that moves only when told.
class GestureDetectorTest : public ::testing::Test {
protected:
    // The application is built without a processor, since the detector is a later member; it is
    // attached here, before any event is sent.
    void SetUp() override { app.input().setInputProcessor(detector); }

    void down(int x, int y, int pointer = 0, int button = 0) {
        app.input().pressTouch(x, y, pointer, button);
        app.frame();
    }
    void drag(int x, int y, int pointer = 0) {
        app.input().moveTouch(x, y, pointer);
        app.frame();
    }
    void up(int x, int y, int pointer = 0, int button = 0) {
        app.input().releaseTouch(x, y, pointer, button);
        app.frame();
    }
    // The clock does not move between press and release, so a tap has no duration and cannot turn
    // into a long press.
    void tap(int x, int y, int button = 0) {
        down(x, y, 0, button);
        up(x, y, 0, button);
    }
    // Steps the clock; the timer hands over what falls due by then, which the next frame runs.
    void wait(std::chrono::nanoseconds step, int expectedPosts) {
        // The count is taken before the clock moves, so a task posted during the advance is not
        // missed.
        int posted = app.postedCount();
        app.clock().advance(step);
        if (expectedPosts > 0) {
            // Handing over happens outside this call, so it waits up to 5 seconds of real time.
            // With no posts expected it does not wait at all. A failed assertion leaves only this
            // helper, and the test itself goes on.
            ASSERT_TRUE(app.waitForPosted(posted + expectedPosts, 5s));
        }
        app.frame();
    }

    test::HeadlessApplication app{nullptr};
    Ref<Recorder> recorder = make<Recorder>();
    Ref<GestureDetector> detector = make<GestureDetector>(recorder);
};

// The second tap comes gap after the first and lies dx, dy away from (100, 100); counts holds the
// tap count expected for each of the two.
struct TapCase {
    const char *name;
    std::chrono::milliseconds gap;
    int dx, dy, secondButton;
    std::vector<int> counts;
};

class TapCountTest : public GestureDetectorTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapCountTest, ASecondTapCountsOnOnlyCloseInTimeAndPlaceWithTheSameButton) {
    const TapCase &c = GetParam();
    tap(100, 100);
    app.clock().advance(c.gap);
    tap(100 + c.dx, 100 + c.dy, c.secondButton);
    EXPECT_EQ(recorder->counts, c.counts);
}

// The time limit is inclusive and the distance limit is not: 400 ms still counts on, while an
// offset of 20 starts again at 1 and 19 does not. Each axis is tested by itself, once with a
// negative offset. The final function turns the case name into the test name.
INSTANTIATE_TEST_SUITE_P(Table, TapCountTest,
                         ::testing::Values(TapCase{"Within", 300ms, 0, 0, 0, {1, 2}},
                                           TapCase{"AtTheInterval", 400ms, 0, 0, 0, {1, 2}},
                                           TapCase{"PastTheInterval", 500ms, 0, 0, 0, {1, 1}},
                                           TapCase{"JustInsideInX", 300ms, 19, 0, 0, {1, 2}},
                                           TapCase{"HalfSquareAwayInX", 300ms, 20, 0, 0, {1, 1}},
                                           TapCase{"HalfSquareAwayInY", 300ms, 0, -20, 0, {1, 1}},
                                           TapCase{"AnotherButton", 300ms, 0, 0, 1, {1, 1}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GestureDetectorTest, ATapCountsOnAcrossThreeTapsAndEndsTheTouch) {
    tap(10, 10);
    app.clock().advance(100ms);
    tap(10, 10);
    app.clock().advance(100ms);
    // Moves by 2 on each axis, well inside the tap square, and the reported position is that of
    // the latest tap.
    tap(12, 8);
    EXPECT_EQ(recorder->counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(recorder->calls.back(), "tap 12.000000,8.000000 x3 b0");
    EXPECT_FALSE(detector->isLongPressed(0)) << "a touch that ended in a tap is no longer down";
}

TEST_F(GestureDetectorTest, HoldingStillFiresOneLongPressAndSilencesTheRestOfTheTouch) {
    down(50, 60);
    // One second is short of the 1.1 second delay, so nothing is due and no post is awaited.
    wait(1s, 0);
    EXPECT_FALSE(detector->isLongPressed());
    app.clock().advance(100ms);
    EXPECT_FALSE(detector->isLongPressed()) << "not before more than the long-press time has passed";
    // isLongPressed compares the elapsed time strictly: at exactly 1.1 seconds it is still false,
    // and one nanosecond more makes it true.
    app.clock().advance(1ns);
    EXPECT_TRUE(detector->isLongPressed());
    ASSERT_TRUE(app.waitForPosted(1, 5s));
    // The posted task reaches the listener only when a frame runs it, so the wait above is not
    // enough.
    app.frame();
    // The first move stays inside the tap square and the second leaves it, so neither kind of
    // movement may wake the touch again.
    drag(55, 60);
    drag(200, 60);
    up(200, 60);
    EXPECT_EQ(recorder->calls, (Calls{"touchDown 50.000000,60.000000 p0", "longPress 50.000000,60.000000"}))
        << "no pan, pan stop, fling or tap after a consumed long press";
    // Still the single post from before: the long press is not repeated while the finger stays
    // down.
    EXPECT_EQ(app.postedCount(), 1);
}

TEST_F(GestureDetectorTest, ALongPressTheListenerDeclinesStillEndsInATap) {
    // Returning false leaves the touch unhandled, so the release is still judged as a tap.
    recorder->longPressResult = false;
    down(50, 60);
    wait(1100ms, 1);
    up(50, 60);
    EXPECT_EQ(recorder->calls, (Calls{"touchDown 50.000000,60.000000 p0", "longPress 50.000000,60.000000",
                                      "tap 50.000000,60.000000 x1 b0"}));
}

TEST_F(GestureDetectorTest, DraggingAHalfSquareAwayPansAndCancelsTheLongPress) {
    down(0, 0);
    drag(19, 0);
    // Distance is measured from the touch-down point on each axis, not from the last position: 19
    // is inside on both, although the finger has travelled further in total.
    drag(0, -19);
    EXPECT_FALSE(detector->isPanning()) << "small movements inside the tap square are ignored";
    // The first pan reports the step from the previous position, not from the touch-down: from (0,
    // -19) to (20, 0) is 20 and 19.
    drag(20, 0);
    EXPECT_TRUE(detector->isPanning());
    // A task due with the long press: once it is handed over, a long press still scheduled would be too.
    class Probe : public Timer::Task {
        void run() override {}
    };
    Timer::schedule(make<Probe>(), 1.1f);
    wait(1100ms, 1);
    EXPECT_EQ(app.postedCount(), 1);
    EXPECT_EQ(recorder->calls,
              (Calls{"touchDown 0.000000,0.000000 p0", "pan 20.000000,0.000000 by 20.000000,19.000000"}));
}

TEST_F(GestureDetectorTest, AReleaseAfterAPanStopsItAndFlingsWithTheMeanVelocity) {
    down(0, 0);
    for (int x : {30, 60}) {
        app.clock().advance(10ms);
        drag(x, 0);
    }
    app.clock().advance(10ms);
    // The release adds a third sample at the same speed but no further pan: 30 units in 0.01
    // seconds is 3000 per second. The pan stop comes before the fling.
    up(90, 0);
    EXPECT_EQ(recorder->calls, (Calls{"touchDown 0.000000,0.000000 p0", "pan 30.000000,0.000000 by 30.000000,0.000000",
                                      "pan 60.000000,0.000000 by 30.000000,0.000000", "panStop 90.000000,0.000000",
                                      "fling 3000.000000,0.000000"}))
        << "30 units every 10 ms";
}

TEST_F(GestureDetectorTest, AMaxFlingDelayOfZeroSuppressesTheFlingButNotThePanStop) {
    detector->setMaxFlingDelay(0);
    down(0, 0);
    // One nanosecond is enough to put the release past a limit of zero; without it the elapsed
    // time would be 0 and not exceed the limit.
    app.clock().advance(1ns);
    drag(40, 0);
    up(40, 0);
    EXPECT_EQ(recorder->calls.back(), "panStop 40.000000,0.000000");
    // Touch down, pan and pan stop, with no fling among them.
    EXPECT_EQ(recorder->calls.size(), 3u);
}

TEST_F(GestureDetectorTest, TwoFingersPinchAndZoomThenTheRemainingFingerPans) {
    down(100, 100);
    down(200, 100, 1);
    // The fingers start 100 apart and end 200 apart, which is the zoom from 100 to 200. The pinch
    // is reported before the zoom, and its text shows only the x of each point.
    drag(300, 100, 1);
    down(400, 400, 2);
    drag(500, 400, 2);
    up(100, 100);
    // The second finger was last at (300, 100), so this pan is 10 and 5. Measured from its
    // touch-down at (200, 100) it would wrongly be 110 and 5.
    drag(310, 105, 1);
    EXPECT_EQ(recorder->calls,
              (Calls{"touchDown 100.000000,100.000000 p0", "touchDown 200.000000,100.000000 p1",
                     "pinch 100.000000,200.000000 to 100.000000,300.000000", "zoom 100.000000 to 200.000000",
                     "pinchStop", "pan 310.000000,105.000000 by 10.000000,5.000000"}))
        << "a third pointer is ignored; the pan continues from where the staying finger was";
}

TEST_F(GestureDetectorTest, CancelSilencesTheCurrentTouch) {
    down(0, 0);
    // The touch stays silent until it ends: no pan, pan stop, fling or tap follows.
    detector->cancel();
    drag(50, 0);
    up(50, 0);
    EXPECT_EQ(recorder->calls, (Calls{"touchDown 0.000000,0.000000 p0"}));
}

TEST_F(GestureDetectorTest, ANullListenerIsRefused) {
    EXPECT_EQ(test::errorMessageOf([] { make<GestureDetector>(nullptr); }), "listener cannot be null.");
}

} // namespace
} // namespace vuz
