/*
 * Touches and keys go into two queues under one lock, while the polled pointer state changes
 * immediately. processEvents() empties both queues and passes the events to the processor, so
 * polling can run ahead of what the processor has heard. Because the queues are separate, a key
 * pressed before a touch in the same frame is still delivered after it.
 */
#include "support/HeadlessInput.h"

#include "vuz/InputProcessor.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/TimeUtils.h"

namespace vuz::test {

namespace {

void checkPointer(int pointer) {
    if (pointer < 0 || pointer >= HeadlessInput::MAX_POINTERS)
        throw IndexException("pointer out of range: " + std::to_string(pointer));
}

} // namespace

void HeadlessInput::touch(Kind kind, int x, int y, int pointer, int button) {
    checkPointer(pointer);
    std::lock_guard guard(lock_);
    Pointer &p = pointers_[pointer];
    // Deltas are measured from the previous event, not the previous frame: moves from 10 to 25 and
    // then to 30 leave a delta of 5. A press starts at 0, so the jump from the last release does
    // not count as movement.
    p.deltaX = kind == Kind::TouchDown ? 0 : x - p.x;
    p.deltaY = kind == Kind::TouchDown ? 0 : y - p.y;
    p.x = x;
    p.y = y;
    p.touched = kind != Kind::TouchUp;
    touchEvents_.push_back({kind, x, y, pointer, button, 0, 0, TimeUtils::nanoTime()});
}

void HeadlessInput::pressTouch(int x, int y, int pointer, int button) {
    touch(Kind::TouchDown, x, y, pointer, button);
}

void HeadlessInput::moveTouch(int x, int y, int pointer) {
    touch(Kind::TouchDragged, x, y, pointer, 0);
}

void HeadlessInput::releaseTouch(int x, int y, int pointer, int button) {
    touch(Kind::TouchUp, x, y, pointer, button);
}

bool HeadlessInput::pressKey(int keycode) {
    // An unknown key still gets its answer here, though no event is queued for it.
    bool caught = keyPressed(keycode);
    if (keycode != Keys::UNKNOWN) queueKey({Kind::KeyDown, 0, 0, 0, 0, keycode, 0, TimeUtils::nanoTime()});
    return caught;
}

void HeadlessInput::releaseKey(int keycode, char16_t character) {
    if (keycode == Keys::UNKNOWN) return;
    int64_t time = TimeUtils::nanoTime();
    queueKey({Kind::KeyUp, 0, 0, 0, 0, keycode, 0, time});
    // Queued even when the character is 0, with the same time as the key-up event.
    queueKey({Kind::KeyTyped, 0, 0, 0, 0, keycode, character, time});
    keyReleased(keycode);
}

void HeadlessInput::queueKey(Event event) {
    std::lock_guard guard(lock_);
    keyEvents_.push_back(event);
}

void HeadlessInput::processEvents() {
    std::vector<Event> touches, keys;
    {
        // The lock covers only the swap. Handlers run without it because they may poll a pointer,
        // which takes the same non-recursive mutex; events they queue wait for the next frame.
        std::lock_guard guard(lock_);
        touches.swap(touchEvents_);
        keys.swap(keyEvents_);
    }
    // Lasts one frame. A press and release queued together still set it, although isTouched() is
    // already false by then.
    justTouched_ = false;
    for (const Event &event : touches) {
        if (event.kind == Kind::TouchDown) justTouched_ = true;
        deliver(event);
    }
    startKeyDelivery();
    for (const Event &event : keys) {
        if (event.kind == Kind::KeyDown) keyDownDelivered(event.keycode);
        deliver(event);
    }
}

void HeadlessInput::deliver(const Event &event) {
    // Set before the processor check, so the event time moves on even when nobody listens.
    currentEventTime_ = event.time;
    // Held by the call: a handler may replace the processor.
    Ref<InputProcessor> processor = processor_;
    if (!processor) return;
    switch (event.kind) {
    case Kind::TouchDown:
        processor->touchDown(event.x, event.y, event.pointer, event.button);
        break;
    case Kind::TouchUp:
        processor->touchUp(event.x, event.y, event.pointer, event.button);
        break;
    case Kind::TouchDragged:
        processor->touchDragged(event.x, event.y, event.pointer);
        break;
    case Kind::KeyDown:
        processor->keyDown(event.keycode);
        break;
    case Kind::KeyUp:
        processor->keyUp(event.keycode);
        break;
    case Kind::KeyTyped:
        processor->keyTyped(event.character);
        break;
    }
}

HeadlessInput::Pointer HeadlessInput::pointerAt(int pointer) {
    // Polling a pointer out of range gives an untouched one at 0, 0, whereas sending a touch for
    // it throws.
    if (pointer < 0 || pointer >= MAX_POINTERS) return {};
    std::lock_guard guard(lock_);
    return pointers_[pointer];
}

int HeadlessInput::getX(int pointer) {
    return pointerAt(pointer).x;
}
int HeadlessInput::getDeltaX(int pointer) {
    return pointerAt(pointer).deltaX;
}
int HeadlessInput::getY(int pointer) {
    return pointerAt(pointer).y;
}
int HeadlessInput::getDeltaY(int pointer) {
    return pointerAt(pointer).deltaY;
}
bool HeadlessInput::isTouched(int pointer) {
    return pointerAt(pointer).touched;
}

bool HeadlessInput::isTouched() {
    for (int i = 0; i < MAX_POINTERS; i++)
        if (isTouched(i)) return true;
    return false;
}

void HeadlessInput::getTextInput(const Ref<TextInputListener> &listener, const std::string &, const std::string &,
                                 const std::string &) {
    // Answered before the call returns, so the listener must not be null.
    listener->canceled();
}

void HeadlessInput::getTextInput(const Ref<TextInputListener> &listener, const std::string &, const std::string &,
                                 const std::string &, OnscreenKeyboardType) {
    listener->canceled();
}

} // namespace vuz::test
