#pragma once
// The board's own gesture recogniser: raw touches of up to two pointers become touch down, taps with a count,
// long press, pan, fling, pinch and zoom on a listener. Unlike the engine's detector it has no pan or pinch
// stop: a release that ends no tap, fling or pinch reaches the listener as touchUp, and a fling needs the last
// drag to be recent rather than the whole touch to be short. The long press is a task on the global timer.
//
//     auto detector = vuz::make<utility::GestureDetector>(20, 0.4f, 0.5f, 0.15f, handler);
//     multiplexer->addProcessor(detector);

#include <cstdint>

#include "vuz/InputAdapter.h"
#include "vuz/input/GestureDetector.h"
#include "vuz/math/Vector2.h"

namespace zerel::utility {

class GestureDetector : public vuz::InputAdapter {
public:
    // Receives the gestures; each answer says whether the gesture was consumed.
    class GestureListener {
    public:
        virtual ~GestureListener() = default;
        virtual bool touchDown(float x, float y, int pointer, int button) = 0;
        virtual bool touchUp(float x, float y, int pointer, int button) = 0;
        virtual bool tap(float x, float y, int count, int button) = 0;
        virtual bool longPress(float x, float y) = 0;
        // Pixels per second.
        virtual bool fling(float velocityX, float velocityY, int button) = 0;
        virtual bool pan(float x, float y, float deltaX, float deltaY) = 0;
        virtual bool zoom(float initialDistance, float distance) = 0;
        virtual bool pinch(vuz::Vector2 initialPointer1, vuz::Vector2 initialPointer2, vuz::Vector2 pointer1,
                           vuz::Vector2 pointer2) = 0;
    };

    // Consumes nothing; listeners override what they need.
    class GestureAdapter : public vuz::Object, public GestureListener {
    public:
        bool touchDown(float, float, int, int) override { return false; }
        bool touchUp(float, float, int, int) override { return false; }
        bool tap(float, float, int, int) override { return false; }
        bool longPress(float, float) override { return false; }
        bool fling(float, float, int) override { return false; }
        bool pan(float, float, float, float) override { return false; }
        bool zoom(float, float) override { return false; }
        bool pinch(vuz::Vector2, vuz::Vector2, vuz::Vector2, vuz::Vector2) override { return false; }
    };

    // The last ten movements of a drag and their durations, for the fling velocity: the engine's own.
    using VelocityTracker = vuz::GestureDetector::VelocityTracker;

    class LongPressTask;

    // Construction
    // Tap square 20, tap count interval 0.4 s, long press 1.1 s, fling within 0.15 s of the last drag.
    explicit GestureDetector(const vuz::Ref<GestureListener> &listener);
    // Intervals in seconds.
    GestureDetector(float tapSquareSize, float tapCountInterval, float longPressDuration, float maxFlingDelay,
                    const vuz::Ref<GestureListener> &listener);
    ~GestureDetector() override;

    // Touch events; the integer forms pass on to the float forms.
    bool touchDown(int x, int y, int pointer, int button) override;
    bool touchUp(int x, int y, int pointer, int button) override;
    bool touchDragged(int x, int y, int pointer) override;
    virtual bool touchDown(float x, float y, int pointer, int button);
    virtual bool touchDragged(float x, float y, int pointer);
    virtual bool touchUp(float x, float y, int pointer, int button);

    // State
    virtual bool isLongPressed();
    // Whether the current press has lasted longer than duration seconds.
    virtual bool isLongPressed(float duration);
    virtual bool isPanning() { return panning; }
    virtual void reset();
    // The current press can no longer become a tap.
    virtual void invalidateTapSquare() { inTapSquare = false; }

    // Settings
    virtual void setTapSquareSize(int32_t size) { tapSquareSize = static_cast<float>(size); }
    virtual void setTapCountInterval(float seconds);
    virtual void setLongPressSeconds(float seconds) { longPressSeconds = seconds; }
    // In nanoseconds.
    virtual void setMaxFlingDelay(int64_t nanoseconds) { maxFlingDelay = nanoseconds; }

    const vuz::Ref<GestureListener> listener;
    float tapSquareSize;
    int64_t tapCountInterval;
    float longPressSeconds;
    int64_t maxFlingDelay;
    bool inTapSquare = false;
    int32_t tapCount = 0;
    int64_t lastTapTime = 0;
    float lastTapX = 0, lastTapY = 0;
    int32_t lastTapButton = 0, lastTapPointer = 0;
    bool longPressFired = false;
    bool pinching = false;
    bool panning = false;
    VelocityTracker tracker;
    float tapSquareCenterX = 0, tapSquareCenterY = 0;
    int64_t gestureStartTime = 0;
    vuz::Vector2 pointer1, pointer2;
    vuz::Vector2 initialPointer1, initialPointer2;
    const vuz::Ref<LongPressTask> longPressTask;

private:
    bool isWithinTapSquare(float x, float y, float centerX, float centerY) const;
    void startPinch();
};

} // namespace zerel::utility
