/*
 * Runs a small state machine over the touches of pointers 0 and 1. A lone touch starts as a
 * possible tap with a long press scheduled; leaving the tap rectangle makes it a pan, and a second
 * finger makes it a pinch. Lifting then reports a tap, the end of a pinch, or the end of a pan
 * with a possible fling, whose velocity comes from the tracker fed during the drag. A consumed
 * long press silences the rest of the touch through one flag, which cancel also raises.
 */
#include "vuz/input/GestureDetector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vuz/Input.h"
#include "vuz/Vuz.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/TimeUtils.h"
#include "vuz/utils/Timer.h"

namespace vuz {

// Fires the long press on the main thread, unless the detector is gone by then.
class GestureDetector::LongPressTask : public Timer::Task {
public:
    explicit LongPressTask(GestureDetector *detector) : detector(detector) {}
    // The flag takes the listener's answer, so a long press that is not consumed leaves the touch
    // free to become a tap or a pan.
    void run() override {
        if (detector && !detector->longPressFired)
            detector->longPressFired = detector->listener->longPress(detector->pointer1.x, detector->pointer1.y);
    }
    // A back link, cleared when the detector ends.
    GestureDetector *detector;
};

namespace {

// Seconds to nanoseconds: the product in single precision, truncated and saturated.
int64_t toNanos(float seconds) {
    // 0.4 seconds become about 400,000,000. The default fling delay becomes about 2.1e18, which
    // still fits in 64 bits.
    return toLong(static_cast<double>(seconds * 1e9f));
}

// Lets the initializer list refuse a null before the const member is set.
const Ref<GestureDetector::GestureListener> &checked(const Ref<GestureDetector::GestureListener> &listener) {
    if (!listener) throw ArgumentException("listener cannot be null.");
    return listener;
}

int64_t eventTime() {
    return Vuz::input->getCurrentEventTime();
}

} // namespace

// Velocity tracker

void GestureDetector::VelocityTracker::start(float x, float y, int64_t timeStamp) {
    // The touch point is the base for the first delta, so the first update measures from here.
    lastX = x;
    lastY = y;
    deltaX = 0;
    deltaY = 0;
    numSamples = 0;
    meanX.fill(0);
    meanY.fill(0);
    meanTime.fill(0);
    lastTime = timeStamp;
}

void GestureDetector::VelocityTracker::update(float x, float y, int64_t currTime) {
    deltaX = x - lastX;
    deltaY = y - lastY;
    lastX = x;
    lastY = y;
    int64_t deltaTime = currTime - lastTime;
    lastTime = currTime;
    // Once ten samples are in, the oldest is overwritten: sample 12 goes to slot 2.
    int index = numSamples % static_cast<int>(meanX.size());
    meanX[index] = deltaX;
    meanY[index] = deltaY;
    meanTime[index] = deltaTime;
    numSamples++;
}

float GestureDetector::VelocityTracker::getVelocityX() {
    return velocity(meanX);
}

float GestureDetector::VelocityTracker::getVelocityY() {
    return velocity(meanY);
}

float GestureDetector::VelocityTracker::velocity(const std::array<float, 10> &movements) const {
    float meanMovement = getAverage(movements);
    float meanSeconds = static_cast<float>(getAverage(meanTime)) / 1e9f;
    // Covers both no samples and samples with equal times. Otherwise a mean of 8 units in
    // 16,000,000 ns gives 8 / 0.016 = 500 units per second.
    if (meanSeconds == 0) return 0;
    return meanMovement / meanSeconds;
}

// The number of samples kept, never more than the rings hold.
int GestureDetector::VelocityTracker::keptSamples() const {
    // The sample size is a public field, so values below 0 or above 10 are cut to the range of the
    // arrays.
    return std::clamp(std::min(sampleSize, numSamples), 0, static_cast<int>(meanX.size()));
}

float GestureDetector::VelocityTracker::getAverage(const std::array<float, 10> &values) const {
    int n = keptSamples();
    if (n == 0) return 0;
    float sum = 0;
    // After three samples only slots 0 to 2 are read, so the unused zeros do not lower the mean.
    for (int i = 0; i < n; i++)
        sum += values[i];
    return sum / static_cast<float>(n);
}

int64_t GestureDetector::VelocityTracker::getAverage(const std::array<int64_t, 10> &values) const {
    int n = keptSamples();
    if (n == 0) return 0;
    int64_t sum = 0;
    for (int i = 0; i < n; i++)
        sum += values[i];
    // Integer division, which drops a fraction of a nanosecond.
    return sum / n;
}

// Construction

GestureDetector::GestureDetector(const Ref<GestureListener> &listener)
    : GestureDetector(20, 0.4f, 1.1f, static_cast<float>(std::numeric_limits<int32_t>::max()), listener) {}

GestureDetector::GestureDetector(float halfTapSquareSize, float tapCountInterval, float longPressDuration,
                                 float maxFlingDelay, const Ref<GestureListener> &listener)
    : GestureDetector(halfTapSquareSize, halfTapSquareSize, tapCountInterval, longPressDuration, maxFlingDelay,
                      listener) {}

// The tap and fling intervals are converted once here for comparison with time stamps; the long
// press stays in seconds, as the timer is given it that way. The task only stores the pointer to
// this detector, which is not yet fully built.
GestureDetector::GestureDetector(float halfTapRectangleWidth, float halfTapRectangleHeight, float tapCountInterval,
                                 float longPressDuration, float maxFlingDelay, const Ref<GestureListener> &listener)
    : listener(checked(listener)), tapRectangleWidth(halfTapRectangleWidth), tapRectangleHeight(halfTapRectangleHeight),
      tapCountInterval(toNanos(tapCountInterval)), longPressSeconds(longPressDuration),
      maxFlingDelay(toNanos(maxFlingDelay)), longPressTask(make<LongPressTask>(this)) {}

// The task is held by reference and can outlive the detector, so after cancelling its link is
// cleared too.
GestureDetector::~GestureDetector() {
    longPressTask->cancel();
    longPressTask->detector = nullptr;
}

// Touch events

bool GestureDetector::touchDown(int x, int y, int pointer, int button) {
    // The casts pick the float overload; without them the method would call itself.
    return touchDown(static_cast<float>(x), static_cast<float>(y), pointer, button);
}

bool GestureDetector::touchDragged(int x, int y, int pointer) {
    return touchDragged(static_cast<float>(x), static_cast<float>(y), pointer);
}

bool GestureDetector::touchUp(int x, int y, int pointer, int button) {
    return touchUp(static_cast<float>(x), static_cast<float>(y), pointer, button);
}

bool GestureDetector::touchDown(float x, float y, int pointer, int button) {
    // Further fingers are ignored altogether, and the listener does not hear of them.
    if (pointer > 1) return false;
    if (pointer == 0) {
        pointer1.set(x, y);
        touchDownTime = eventTime();
        tracker.start(x, y, touchDownTime);
        // The first pointer can come down again while the second is still held; that is a pinch
        // from the start, with the second pointer's last known position.
        if (Vuz::input->isTouched(1)) {
            startPinch();
        } else {
            // A fresh single touch clears what the last one left, above all the flag that silences
            // drags and lifts.
            inTapRectangle = true;
            pinching = false;
            longPressFired = false;
            tapRectangleCenterX = x;
            tapRectangleCenterY = y;
            // A task that is still waiting is not scheduled a second time.
            if (!longPressTask->isScheduled()) Timer::schedule(longPressTask, longPressSeconds);
        }
    } else {
        pointer2.set(x, y);
        startPinch();
    }
    return listener->touchDown(x, y, pointer, button);
}

// Copies both positions as the fixed reference for the whole pinch; later drags move only the
// current ones. Two fingers rule out a tap and a long press.
void GestureDetector::startPinch() {
    inTapRectangle = false;
    pinching = true;
    initialPointer1.set(pointer1);
    initialPointer2.set(pointer2);
    longPressTask->cancel();
}

bool GestureDetector::touchDragged(float x, float y, int pointer) {
    if (pointer > 1 || longPressFired) return false;
    if (pointer == 0)
        pointer1.set(x, y);
    else
        pointer2.set(x, y);

    if (pinching) {
        // Both results are taken before they are combined, so a consumed pinch does not keep zoom
        // from being called. Fingers that were 100 apart and are now 150 apart report zoom(100,
        // 150).
        bool pinched = listener->pinch(initialPointer1, initialPointer2, pointer1, pointer2);
        bool zoomed = listener->zoom(initialPointer1.dst(initialPointer2), pointer1.dst(pointer2));
        return pinched || zoomed;
    }

    // Samples are also taken inside the tap rectangle, so the first pan carries only the last
    // step. With a half size of 20, a touch at 100 dragged to 115 and then 125 reports a delta of
    // 10.
    tracker.update(x, y, eventTime());
    if (inTapRectangle && !isWithinTapRectangle(x, y, tapRectangleCenterX, tapRectangleCenterY)) {
        longPressTask->cancel();
        // Not set again during this touch, so coming back to the start does not make it a tap.
        inTapRectangle = false;
    }
    // Small movements inside the tap rectangle are not a pan.
    if (inTapRectangle) return false;
    panning = true;
    return listener->pan(x, y, tracker.deltaX, tracker.deltaY);
}

bool GestureDetector::touchUp(float x, float y, int pointer, int button) {
    if (pointer > 1) return false;
    // The lift can be outside the rectangle without a drag event before it.
    if (inTapRectangle && !isWithinTapRectangle(x, y, tapRectangleCenterX, tapRectangleCenterY)) inTapRectangle = false;
    bool wasPanning = panning;
    panning = false;
    longPressTask->cancel();
    if (longPressFired) return false;

    if (inTapRectangle) {
        int64_t now = TimeUtils::nanoTime();
        // Another button, pointer or place, or too long a pause, restarts the count, so this tap
        // is 1. A second matching tap within the default 0.4 s is 2.
        if (lastTapButton != button || lastTapPointer != pointer || wrapSub(now, lastTapTime) > tapCountInterval ||
            !isWithinTapRectangle(x, y, lastTapX, lastTapY))
            tapCount = 0;
        tapCount++;
        lastTapTime = now;
        lastTapX = x;
        lastTapY = y;
        lastTapButton = button;
        lastTapPointer = pointer;
        // Zero stands for no touch, which makes isLongPressed answer false.
        touchDownTime = 0;
        return listener->tap(x, y, tapCount, button);
    }

    if (pinching) {
        pinching = false;
        listener->pinchStop();
        // Makes the remaining finger's lift report panStop even if it does not move again.
        panning = true;
        // The pointer that stays down goes on as a pan.
        const Vector2 &staying = pointer == 0 ? pointer2 : pointer1;
        // Restarting at the remaining finger keeps its next pan delta from jumping by the distance
        // between the two fingers.
        tracker.start(staying.x, staying.y, eventTime());
        return false;
    }

    bool handled = false;
    if (wasPanning) handled = listener->panStop(x, y, pointer, button);
    int64_t time = eventTime();
    if (wrapSub(time, touchDownTime) <= maxFlingDelay) {
        // The way from the last drag to the lift counts too; lifting on the spot adds a sample
        // without movement and lowers the velocity.
        tracker.update(x, y, time);
        // Fling stands first so that it is called even when panStop was already consumed.
        handled = listener->fling(tracker.getVelocityX(), tracker.getVelocityY(), button) || handled;
    }
    touchDownTime = 0;
    return handled;
}

// State

void GestureDetector::cancel() {
    longPressTask->cancel();
    // Treats the touch as a consumed long press, which drags and lifts both test.
    longPressFired = true;
}

bool GestureDetector::isLongPressed() {
    return isLongPressed(longPressSeconds);
}

bool GestureDetector::isLongPressed(float duration) {
    if (touchDownTime == 0) return false;
    return wrapSub(TimeUtils::nanoTime(), touchDownTime) > toNanos(duration);
}

bool GestureDetector::isPanning() {
    return panning;
}

// A running pinch and a fired long press keep their flags.
void GestureDetector::reset() {
    touchDownTime = 0;
    panning = false;
    inTapRectangle = false;
    tracker.lastTime = 0;
}

void GestureDetector::invalidateTapSquare() {
    inTapRectangle = false;
}

bool GestureDetector::isWithinTapRectangle(float x, float y, float centerX, float centerY) const {
    // The sizes are half extents and the bounds are exclusive: with 20, a distance of 19.9 is
    // inside and 20 is outside. A size of 0 allows no taps.
    return std::abs(x - centerX) < tapRectangleWidth && std::abs(y - centerY) < tapRectangleHeight;
}

// Settings

void GestureDetector::setTapSquareSize(float halfTapSquareSize) {
    setTapRectangleSize(halfTapSquareSize, halfTapSquareSize);
}

void GestureDetector::setTapRectangleSize(float halfTapRectangleWidth, float halfTapRectangleHeight) {
    tapRectangleWidth = halfTapRectangleWidth;
    tapRectangleHeight = halfTapRectangleHeight;
}

void GestureDetector::setTapCountInterval(float tapCountInterval) {
    this->tapCountInterval = toNanos(tapCountInterval);
}

// Applies from the next scheduling; a long press already waiting keeps its delay.
void GestureDetector::setLongPressSeconds(float longPressSeconds) {
    this->longPressSeconds = longPressSeconds;
}

void GestureDetector::setMaxFlingDelay(int64_t maxFlingDelay) {
    // Stored unconverted, unlike the constructor's value in seconds: half a second is 500,000,000
    // here.
    this->maxFlingDelay = maxFlingDelay;
}

} // namespace vuz
