/*
 * Tracks one press at a time, from touchDown() through touchDragged() to touchUp(), which decides
 * whether it was a click and then clears the press state. pressedPointer_ ties the calls together:
 * events of other pointers are ignored, and -1 means no press.
 */
#include "vuz/scenes/scene2d/utils/ClickListener.h"

#include <cmath>

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/TimeUtils.h"

namespace vuz {

bool ClickListener::touchDown(InputEvent &event, float x, float y, int pointer, int) {
    if (pressed_) return false;
    // The button filter applies to pointer 0 alone; other pointers press with any button.
    if (pointer == 0 && button_ != -1 && event.getButton() != button_) return false;
    pressed_ = true;
    pressedPointer_ = pointer;
    pressedButton_ = event.getButton();
    touchDownX_ = x;
    touchDownY_ = y;
    setVisualPressed(true);
    return true;
}

void ClickListener::touchDragged(InputEvent &event, float x, float y, int pointer) {
    if (pointer != pressedPointer_ || cancelled_) return;
    // Dragging back onto the actor presses it again.
    pressed_ = isOver(*event.getListenerActor(), x, y);
    if (!pressed_) invalidateTapSquare(); // once off the actor, the tap square no longer rescues the click
}

void ClickListener::touchUp(InputEvent &event, float x, float y, int pointer, int button) {
    if (pointer != pressedPointer_) return;
    if (!cancelled_) {
        bool touchUpOver = isOver(*event.getListenerActor(), x, y);
        if (touchUpOver && pointer == 0 && button_ != -1 && button != button_) touchUpOver = false;
        if (touchUpOver) {
            int64_t time = TimeUtils::nanoTime();
            // A click later than the interval after the previous one restarts the count, so
            // clicked() sees 1 for a single click and 2 for a double.
            if (time - lastTapTime_ > tapCountInterval_) tapCount_ = 0;
            tapCount_++;
            lastTapTime_ = time;
            clicked(event, x, y);
        }
    }
    pressed_ = false;
    pressedPointer_ = -1;
    pressedButton_ = -1;
    cancelled_ = false;
}

void ClickListener::enter(InputEvent &, float, float, int pointer, Actor *) {
    // Only pointer -1 changes over_; a press counts as over through pressed_.
    if (pointer == -1 && !cancelled_) over_ = true;
}

void ClickListener::exit(InputEvent &, float, float, int pointer, Actor *) {
    if (pointer == -1 && !cancelled_) over_ = false;
}

void ClickListener::cancel() {
    if (pressedPointer_ == -1) return;
    // pressedPointer_ stays set so that the matching touchUp() still arrives and clears the flag.
    cancelled_ = true;
    pressed_ = false;
}

void ClickListener::clicked(InputEvent &, float, float) {}

bool ClickListener::isOver(Actor &actor, float x, float y) {
    Actor *hit = actor.hit(x, y, true);
    if (!hit || !hit->isDescendantOf(&actor)) return inTapSquare(x, y);
    return true;
}

bool ClickListener::inTapSquare(float x, float y) const {
    if (touchDownX_ == -1 && touchDownY_ == -1) return false;
    // The comparison is strict: with size 14 and a press at x 50, 63 is inside and 64 is not.
    return std::abs(x - touchDownX_) < tapSquareSize_ && std::abs(y - touchDownY_) < tapSquareSize_;
}

// Outlasts a short tap: with 0.1 s, a press at 5000 ms shows until 5100 ms, when the expired time
// is cleared here.
bool ClickListener::isVisualPressed() {
    if (pressed_) return true;
    if (visualPressedTime_ <= 0) return false;
    if (visualPressedTime_ > TimeUtils::millis()) return true;
    visualPressedTime_ = 0;
    return false;
}

void ClickListener::setVisualPressed(bool visualPressed) {
    if (visualPressed)
        visualPressedTime_ = TimeUtils::millis() + toLong(visualPressedDuration * 1000.0f);
    else
        visualPressedTime_ = 0;
}

void ClickListener::setTapCountInterval(float tapCountInterval) {
    tapCountInterval_ = toLong(tapCountInterval * 1000000000.0f);
}

} // namespace vuz
