#pragma once
// Turns the raw touch events of up to two pointers into gestures for a listener: touch down, taps with a tap
// count, long press, pan and its end, fling with a velocity, and two-finger pinch and zoom. The long press is
// a task on the global timer, so it fires on the main thread between frames. Times come from
// TimeUtils::nanoTime and Input::getCurrentEventTime, in nanoseconds.

#include <array>
#include <cstdint>

#include "vuz/InputAdapter.h"
#include "vuz/math/Vector2.h"

namespace vuz {

class GestureDetector : public InputAdapter {
public:
    // Receives the gestures; every operation but pinchStop returns true when it consumed the gesture.
    class GestureListener {
    public:
        virtual ~GestureListener() = default;
        virtual bool touchDown(float x, float y, int pointer, int button) = 0;
        virtual bool tap(float x, float y, int count, int button) = 0;
        virtual bool longPress(float x, float y) = 0;
        // Coordinate units per second.
        virtual bool fling(float velocityX, float velocityY, int button) = 0;
        virtual bool pan(float x, float y, float deltaX, float deltaY) = 0;
        virtual bool panStop(float x, float y, int pointer, int button) = 0;
        virtual bool zoom(float initialDistance, float distance) = 0;
        virtual bool pinch(const Vector2 &initialPointer1, const Vector2 &initialPointer2, const Vector2 &pointer1,
                           const Vector2 &pointer2) = 0;
        virtual void pinchStop() = 0;
    };

    // A listener that consumes nothing, for listeners that care about a few gestures.
    class GestureAdapter : public Object, public GestureListener {
    public:
        bool touchDown(float, float, int, int) override { return false; }
        bool tap(float, float, int, int) override { return false; }
        bool longPress(float, float) override { return false; }
        bool fling(float, float, int) override { return false; }
        bool pan(float, float, float, float) override { return false; }
        bool panStop(float, float, int, int) override { return false; }
        bool zoom(float, float) override { return false; }
        bool pinch(const Vector2 &, const Vector2 &, const Vector2 &, const Vector2 &) override { return false; }
        void pinchStop() override {}
    };

    // The movement samples of a drag, in a ring of the last ten, for the fling velocity.
    class VelocityTracker : public Object {
    public:
        int sampleSize = 10;
        float lastX = 0, lastY = 0;
        float deltaX = 0, deltaY = 0;
        int64_t lastTime = 0;
        int numSamples = 0;
        // Per-sample movement and duration (ns); sample k lives at k modulo 10.
        std::array<float, 10> meanX{};
        std::array<float, 10> meanY{};
        std::array<int64_t, 10> meanTime{};

        virtual void start(float x, float y, int64_t timeStamp);
        virtual void update(float x, float y, int64_t currTime);
        // Mean movement over mean duration of the kept samples; 0 when that duration is 0.
        virtual float getVelocityX();
        virtual float getVelocityY();

    private:
        int keptSamples() const;
        float getAverage(const std::array<float, 10> &values) const;
        int64_t getAverage(const std::array<int64_t, 10> &values) const;
        float velocity(const std::array<float, 10> &movements) const;
    };

    class LongPressTask;

    // Construction
    // Half tap square 20, tap count interval 0.4 s, long press after 1.1 s, flings after any touch duration.
    explicit GestureDetector(const Ref<GestureListener> &listener);
    GestureDetector(float halfTapSquareSize, float tapCountInterval, float longPressDuration, float maxFlingDelay,
                    const Ref<GestureListener> &listener);
    // Intervals in seconds; a null listener is refused with "listener cannot be null.".
    GestureDetector(float halfTapRectangleWidth, float halfTapRectangleHeight, float tapCountInterval,
                    float longPressDuration, float maxFlingDelay, const Ref<GestureListener> &listener);
    ~GestureDetector() override;

    // Touch events; the integer forms pass on to the float forms.
    bool touchDown(int x, int y, int pointer, int button) override;
    bool touchDragged(int x, int y, int pointer) override;
    bool touchUp(int x, int y, int pointer, int button) override;
    virtual bool touchDown(float x, float y, int pointer, int button);
    virtual bool touchDragged(float x, float y, int pointer);
    virtual bool touchUp(float x, float y, int pointer, int button);

    // State
    // Ends the current touch silently: no long press, and the rest of the touch reports nothing.
    virtual void cancel();
    virtual bool isLongPressed();
    // Whether the current touch has been down longer than duration seconds.
    virtual bool isLongPressed(float duration);
    virtual bool isPanning();
    // Forgets the current touch, without cancelling a scheduled long press.
    virtual void reset();
    // The current touch can no longer be a tap.
    virtual void invalidateTapSquare();

    // Settings
    virtual void setTapSquareSize(float halfTapSquareSize);
    virtual void setTapRectangleSize(float halfTapRectangleWidth, float halfTapRectangleHeight);
    virtual void setTapCountInterval(float tapCountInterval);
    virtual void setLongPressSeconds(float longPressSeconds);
    // In nanoseconds.
    virtual void setMaxFlingDelay(int64_t maxFlingDelay);

protected:
    const Ref<GestureListener> listener;
    float tapRectangleWidth;
    float tapRectangleHeight;
    int64_t tapCountInterval;
    float longPressSeconds;
    int64_t maxFlingDelay;
    bool inTapRectangle = false;
    int tapCount = 0;
    int64_t lastTapTime = 0;
    float lastTapX = 0, lastTapY = 0;
    int lastTapButton = 0, lastTapPointer = 0;
    bool longPressFired = false;
    bool pinching = false;
    bool panning = false;
    VelocityTracker tracker;
    float tapRectangleCenterX = 0, tapRectangleCenterY = 0;
    int64_t touchDownTime = 0;
    Vector2 pointer1, pointer2;
    Vector2 initialPointer1, initialPointer2;
    const Ref<LongPressTask> longPressTask;

private:
    bool isWithinTapRectangle(float x, float y, float centerX, float centerY) const;
    void startPinch();
};

} // namespace vuz
