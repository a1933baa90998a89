/*
 * Puts a listener that writes each gesture as a line of text on a 200 x 200 actor, then touches
 * the stage and compares the lines in order. Time is advanced by hand on the application's clock,
 * so flings and long presses get known intervals. A long press also needs a posted task and a
 * frame before it shows up in the log.
 */
#include "vuz/scenes/scene2d/utils/ActorGestureListener.h"

#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/InputEvent.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using std::chrono::seconds;

// Rounding to whole numbers lets coordinates that went through a rotation be compared as text.
std::string gestureAt(float x, float y) {
    return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
}

class Gestures : public ActorGestureListener {
public:
    explicit Gestures(std::vector<std::string> &log) : log_(log) {}
    void touchDown(InputEvent &, float x, float y, int, int) override { log_.push_back("down " + gestureAt(x, y)); }
    void touchUp(InputEvent &, float x, float y, int, int) override { log_.push_back("up " + gestureAt(x, y)); }
    void tap(InputEvent &, float x, float y, int count, int) override {
        log_.push_back("tap " + gestureAt(x, y) + " x" + std::to_string(count));
    }
    bool longPress(Actor *actor, float x, float y) override {
        log_.push_back("long " + actor->getName() + " " + gestureAt(x, y));
        return true;
    }
    void fling(InputEvent &, float velocityX, float velocityY, int) override {
        log_.push_back("fling " + gestureAt(velocityX, velocityY));
    }
    void pan(InputEvent &, float x, float y, float deltaX, float deltaY) override {
        log_.push_back("pan " + gestureAt(x, y) + " by " + gestureAt(deltaX, deltaY));
    }

private:
    std::vector<std::string> &log_;
};

class ActorGestureListenerTest : public test::SceneTest {
protected:
    ActorGestureListenerTest() {
        stage->addActor(pad);
        pad->addListener(gestures);
    }

    Ref<Actor> pad = test::actorAt(100, 100, 200, 200, "pad");
    // The listener keeps only a reference to the log. The log belongs to the base fixture, so it
    // is built before the listener and outlives this member.
    Ref<Gestures> gestures = make<Gestures>(log);
};

TEST_F(ActorGestureListenerTest, TapsInTheActorsCoordinates) {
    touchDown(110, 120);
    touchUp(110, 120);
    // The actor's corner is at (100, 100), so (110, 120) is reported as 10,20. The tap comes
    // before the up.
    EXPECT_EQ(log, (std::vector<std::string>{"down 10,20", "tap 10,20 x1", "up 10,20"}));
    EXPECT_EQ(gestures->getTouchDownTarget(), pad.get());
}

TEST_F(ActorGestureListenerTest, PanDeltasAndFlingsTurnWithTheActorButDoNotMove) {
    pad->setRotation(90); // about its bottom-left corner
    // Relative to the corner this is (-10, 10), which the quarter turn maps to (10, 10) in the
    // actor. The drag to (90, 160) is (-10, 60) and maps to (60, 10), hence a pan of 50,0.
    touchDown(90, 110);
    // Time has to pass between the touch events, as a fling's velocity is distance over time.
    app.clock().advance(10ms);
    touchDragged(90, 160); // 50 up on the stage: 50 along the actor's -x
    app.clock().advance(10ms);
    touchUp(90, 160);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1], "pan 60,10 by 50,0");
    EXPECT_EQ(log[2].rfind("fling ", 0), 0u);
    EXPECT_NE(log[2].find(",0"), std::string::npos); // no vertical part in the actor's space
}

TEST_F(ActorGestureListenerTest, LongPressReachesTheActor) {
    touchDown(150, 150);
    app.clock().advance(1200ms);
    ASSERT_TRUE(
        app.waitForPosted(1, std::chrono::milliseconds(5000))); // the timer hands the long press to the main thread
    // The posted long press runs inside a frame. The touch is never released, so no up or tap
    // follows it.
    app.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down 50,50", "long pad 50,50"}));
}

TEST_F(ActorGestureListenerTest, ACancelledFocusFiresNothing) {
    touchDown(150, 150);
    // Drops the line of the touch down, so whatever is found afterwards would come from the
    // cancel.
    log.clear();
    stage->cancelTouchFocus();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(gestures->getGestureDetector().isPanning());
}

} // namespace
} // namespace vuz
