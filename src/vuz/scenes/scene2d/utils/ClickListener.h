#pragma once
// Turns a press and a release over an actor into a click, counts quick successive clicks, and keeps the
// pressed, over and visually pressed states that buttons draw.

#include <cstdint>

#include "vuz/scenes/scene2d/InputListener.h"

namespace vuz {

class ClickListener : public InputListener {
public:
    // Seconds a press stays visible after it started, for every click listener.
    static inline float visualPressedDuration = 0.1f;

    // Clicks with button (on pointer 0; -1 means any button).
    explicit ClickListener(int button = 0) : button_(button) {}

    bool touchDown(InputEvent &event, float x, float y, int pointer, int button) override;
    void touchDragged(InputEvent &event, float x, float y, int pointer) override;
    void touchUp(InputEvent &event, float x, float y, int pointer, int button) override;
    void enter(InputEvent &event, float x, float y, int pointer, Actor *fromActor) override;
    void exit(InputEvent &event, float x, float y, int pointer, Actor *toActor) override;

    // The current press ends at its touch up without a click.
    void cancel();
    // Hook for a click; empty here.
    virtual void clicked(InputEvent &event, float x, float y);
    // Whether the point (actor coordinates) hits the actor or a descendant, or lies in the tap square.
    bool isOver(Actor &actor, float x, float y);
    bool inTapSquare(float x, float y) const;
    bool inTapSquare() const { return touchDownX_ != -1; }
    // Gives up the tap square of the current press.
    void invalidateTapSquare() {
        touchDownX_ = -1;
        touchDownY_ = -1;
    }
    // A press is in progress and the pointer is over the actor.
    bool isPressed() const { return pressed_; }
    bool isVisualPressed();
    void setVisualPressed(bool visualPressed);
    // The mouse or a press is over the actor.
    bool isOver() const { return over_ || pressed_; }
    void setTapSquareSize(float halfTapSquareSize) { tapSquareSize_ = halfTapSquareSize; }
    float getTapSquareSize() const { return tapSquareSize_; }
    void setTapCountInterval(float tapCountInterval);
    int getTapCount() const { return tapCount_; }
    void setTapCount(int tapCount) { tapCount_ = tapCount; }
    float getTouchDownX() const { return touchDownX_; }
    float getTouchDownY() const { return touchDownY_; }
    int getPressedButton() const { return pressedButton_; }
    int getPressedPointer() const { return pressedPointer_; }
    int getButton() const { return button_; }
    void setButton(int button) { button_ = button; }

private:
    float tapSquareSize_ = 14;
    float touchDownX_ = -1, touchDownY_ = -1;
    int pressedPointer_ = -1;
    int pressedButton_ = -1;
    int button_;
    bool pressed_ = false;
    bool over_ = false;
    bool cancelled_ = false;
    // Wall clock milliseconds.
    int64_t visualPressedTime_ = 0;
    // Nanoseconds.
    int64_t tapCountInterval_ = 400000000;
    int tapCount_ = 0;
    // Monotonic clock nanoseconds.
    int64_t lastTapTime_ = 0;
};

} // namespace vuz
