/*
 * Turns raw touch events of two fingers into taps, long presses, pans, flings, pinches and zooms
 * for one listener. A first finger going down opens a tap candidate and schedules the long press;
 * leaving the tap square makes it a pan, and a second finger makes it a pinch. The release then
 * decides between tap, fling and plain touch up. The flags for tap square, pinch and fired long
 * press carry this state between events, so each release is judged by the drags before it.
 */
#include "engine/utility/GestureDetector.h"

#include <cmath>

#include "vuz/Input.h"
#include "vuz/Vuz.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/TimeUtils.h"
#include "vuz/utils/Timer.h"

namespace zerel::utility {

using vuz::Ref;

// Reports the long press on the main thread, unless the detector is gone by then.
class GestureDetector::LongPressTask : public vuz::Timer::Task {
public:
    explicit LongPressTask(GestureDetector *detector) : detector(detector) {}
    void run() override {
        if (!detector) return;
        // Drags of a single finger leave pointer1 alone, so this is the touch-down position. If
        // the listener returns false the gesture stays open, and a release inside the square still
        // counts as a tap.
        if (detector->listener->longPress(detector->pointer1.x, detector->pointer1.y)) detector->longPressFired = true;
    }
    // A back link, cleared when the detector ends.
    GestureDetector *detector;
};

namespace {

// Seconds to nanoseconds, the product taken in single precision.
int64_t toNanos(float seconds) {
    // For example, 0.4 seconds becomes 400000000.
    return vuz::toLong(static_cast<double>(seconds * 1000000000.0f));
}

int64_t eventTime() {
    return vuz::Vuz::input->getCurrentEventTime();
}

// Runs inside the initialiser list, so a null listener stops construction and later calls need no
// check.
const Ref<GestureDetector::GestureListener> &checked(const Ref<GestureDetector::GestureListener> &listener) {
    if (!listener) throw vuz::ArgumentException("listener cannot be null.");
    return listener;
}

} // namespace

// Construction

GestureDetector::GestureDetector(const Ref<GestureListener> &listener)
    : GestureDetector(20, 0.4f, 1.1f, 0.15f, listener) {}

// The tap and fling limits are kept in nanoseconds to compare with event times, while the long
// press stays in seconds for the timer.
GestureDetector::GestureDetector(float tapSquareSize, float tapCountInterval, float longPressDuration,
                                 float maxFlingDelay, const Ref<GestureListener> &listener)
    : listener(checked(listener)), tapSquareSize(tapSquareSize), tapCountInterval(toNanos(tapCountInterval)),
      longPressSeconds(longPressDuration), maxFlingDelay(toNanos(maxFlingDelay)),
      longPressTask(vuz::make<LongPressTask>(this)) {}

// The timer may still hold the task, so its back link is cleared as well as its schedule;
// otherwise a late run would use a dead detector.
GestureDetector::~GestureDetector() {
    longPressTask->cancel();
    longPressTask->detector = nullptr;
}

// Touch events

bool GestureDetector::touchDown(int x, int y, int pointer, int button) {
    // The casts select the float overload; with int arguments this would call itself.
    return touchDown(static_cast<float>(x), static_cast<float>(y), pointer, button);
}

bool GestureDetector::touchUp(int x, int y, int pointer, int button) {
    return touchUp(static_cast<float>(x), static_cast<float>(y), pointer, button);
}

bool GestureDetector::touchDragged(int x, int y, int pointer) {
    return touchDragged(static_cast<float>(x), static_cast<float>(y), pointer);
}

bool GestureDetector::touchDown(float x, float y, int pointer, int button) {
    if (pointer > 1) return false;
    if (pointer == 0) {
        pointer1.set(x, y);
        gestureStartTime = eventTime();
        tracker.start(x, y, gestureStartTime);
        // With the second finger already down this is a pinch at once, with no tap or long press
        // to wait for.
        if (vuz::Vuz::input->isTouched(1)) {
            startPinch();
        } else {
            inTapSquare = true;
            longPressFired = false;
            pinching = false;
            tapSquareCenterX = x;
            tapSquareCenterY = y;
            if (!longPressTask->isScheduled()) vuz::Timer::schedule(longPressTask, longPressSeconds);
        }
    } else {
        pointer2.set(x, y);
        startPinch();
    }
    return listener->touchDown(x, y, pointer, button);
}

// Keeps both starting positions, against which the listener gets every later pinch and zoom.
// Leaving the tap square here means that no finger of a pinch can end as a tap.
void GestureDetector::startPinch() {
    inTapSquare = false;
    pinching = true;
    initialPointer1.set(pointer1);
    initialPointer2.set(pointer2);
    longPressTask->cancel();
}

bool GestureDetector::touchDragged(float x, float y, int pointer) {
    // Once the listener has taken a long press, the remaining drags are swallowed until a new
    // first touch clears the flag.
    if (pointer > 1 || longPressFired) return false;
    if (pinching) {
        (pointer == 0 ? pointer1 : pointer2).set(x, y);
        // Both calls are made before their results are combined, so zoom is reported even when
        // pinch was handled.
        bool pinched = listener->pinch(initialPointer1, initialPointer2, pointer1, pointer2);
        bool zoomed = listener->zoom(initialPointer1.dst(initialPointer2), pointer1.dst(pointer2));
        return pinched || zoomed;
    }
    // The tracker is fed inside the tap square too, so it is up to date when the pan begins.
    tracker.update(x, y, eventTime());
    if (inTapSquare && !isWithinTapSquare(x, y, tapSquareCenterX, tapSquareCenterY)) {
        longPressTask->cancel();
        inTapSquare = false;
    }
    // Small movements inside the tap square are not a pan.
    if (inTapSquare) return false;
    panning = true;
    return listener->pan(x, y, tracker.deltaX, tracker.deltaY);
}

bool GestureDetector::touchUp(float x, float y, int pointer, int button) {
    if (pointer > 1) return false;
    // The finger may be released outside the square with no drag event before it, so the last
    // position is tested as well.
    if (inTapSquare && !isWithinTapSquare(x, y, tapSquareCenterX, tapSquareCenterY)) inTapSquare = false;
    longPressTask->cancel();
    panning = false;
    if (longPressFired) return false;

    if (inTapSquare) {
        int64_t now = vuz::TimeUtils::nanoTime();
        // A tap continues the count only with the same button and pointer, soon enough after the
        // previous tap and near it; otherwise it is counted as 1. Nearness is measured from the
        // last tap, not from the first of the series.
        if (lastTapButton != button || lastTapPointer != pointer || vuz::wrapSub(now, lastTapTime) > tapCountInterval ||
            !isWithinTapSquare(x, y, lastTapX, lastTapY))
            tapCount = 0;
        tapCount++;
        lastTapTime = now;
        lastTapX = x;
        lastTapY = y;
        lastTapButton = button;
        lastTapPointer = pointer;
        gestureStartTime = 0;
        return listener->tap(x, y, tapCount, button);
    }

    if (pinching) {
        // The finger that stays down goes on as a pan.
        pinching = false;
        panning = true;
        const vuz::Vector2 &staying = pointer == 0 ? pointer2 : pointer1;
        // Restarting at the staying finger keeps the lifted finger's movement out of the next pan.
        tracker.start(staying.x, staying.y, eventTime());
        return false;
    }

    gestureStartTime = 0;
    int64_t time = eventTime();
    // A fling needs a recent movement sample: with the default 0.15 seconds, a release 0.1 seconds
    // after the last one flings, while one after 0.2 seconds is a plain touch up. The listener
    // gets one or the other.
    if (vuz::wrapSub(time, tracker.lastTime) < maxFlingDelay) {
        tracker.update(x, y, time);
        return listener->fling(tracker.getVelocityX(), tracker.getVelocityY(), button);
    }
    return listener->touchUp(x, y, pointer, button);
}

// State

bool GestureDetector::isLongPressed() {
    return isLongPressed(longPressSeconds);
}

bool GestureDetector::isLongPressed(float duration) {
    // Zero marks that no gesture is running.
    if (gestureStartTime == 0) return false;
    return vuz::wrapSub(vuz::TimeUtils::nanoTime(), gestureStartTime) > toNanos(duration);
}

// Ends the tap candidate, so a following single-finger drag pans at once and its release is not a
// tap.
void GestureDetector::reset() {
    gestureStartTime = 0;
    panning = false;
    inTapSquare = false;
}

void GestureDetector::setTapCountInterval(float seconds) {
    tapCountInterval = toNanos(seconds);
}

// The size is the reach to each side, limits excluded: with 20 around x = 100, 119 is inside and
// 120 is outside.
bool GestureDetector::isWithinTapSquare(float x, float y, float centerX, float centerY) const {
    return std::abs(x - centerX) < tapSquareSize && std::abs(y - centerY) < tapSquareSize;
}

} // namespace zerel::utility
