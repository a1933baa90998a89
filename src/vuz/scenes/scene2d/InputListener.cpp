/*
 * Turns one scene event into one hook call. Key events go straight to their hook; for the others
 * the stage position is first converted into the listener actor's coordinates. An accepted touch
 * down also registers this listener with the stage, which is how the pointer's later drags and
 * touch up reach it. The default hooks do nothing, and those with a result return false.
 */
#include "vuz/scenes/scene2d/InputListener.h"

#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz {

namespace {
// Shared by every input listener; the scene runs on the main thread only.
Vector2 &tmpCoords() {
    static Vector2 coords;
    return coords;
}
} // namespace

bool InputListener::handle(Event &e) {
    auto *found = dynamic_cast<InputEvent *>(&e);
    if (!found) return false;
    InputEvent &event = *found;
    switch (event.getType()) {
    case InputEvent::Type::keyDown:
        return keyDown(event, event.getKeyCode());
    case InputEvent::Type::keyUp:
        return keyUp(event, event.getKeyCode());
    case InputEvent::Type::keyTyped:
        return keyTyped(event, event.getCharacter());
    default:
        break;
    }

    // Key events have returned by now. The listener actor is dereferenced here, so the sender must
    // have set it.
    event.toCoordinates(*event.getListenerActor(), tmpCoords());
    // Copied to locals because a hook may cause another event to be handled, which overwrites the
    // shared vector.
    float x = tmpCoords().x, y = tmpCoords().y;
    switch (event.getType()) {
    case InputEvent::Type::touchDown: {
        bool handled = touchDown(event, x, y, event.getPointer(), event.getButton());
        // Without a stage there is nowhere to record the focus, yet the touch down still counts as
        // handled.
        if (handled && event.getTouchFocus() && event.getStage())
            event.getStage()->addTouchFocus(std::dynamic_pointer_cast<EventListener>(shared_from_this()),
                                            event.getListenerActor(), event.getTarget(), event.getPointer(),
                                            event.getButton());
        return handled;
    }
    case InputEvent::Type::touchUp:
        touchUp(event, x, y, event.getPointer(), event.getButton());
        // The hook has no result to pass on, so receiving the touch up counts as handling it; the
        // same goes for drags.
        return true;
    case InputEvent::Type::touchDragged:
        touchDragged(event, x, y, event.getPointer());
        return true;
    case InputEvent::Type::mouseMoved:
        return mouseMoved(event, x, y);
    case InputEvent::Type::scrolled:
        return scrolled(event, x, y, event.getScrollAmountX(), event.getScrollAmountY());
    case InputEvent::Type::enter:
        enter(event, x, y, event.getPointer(), event.getRelatedActor());
        // Enter and exit are only announced, so they are reported as not handled whatever the hook
        // did.
        return false;
    case InputEvent::Type::exit:
        exit(event, x, y, event.getPointer(), event.getRelatedActor());
        return false;
    default:
        return false;
    }
}

bool InputListener::touchDown(InputEvent &, float, float, int, int) {
    return false;
}
void InputListener::touchUp(InputEvent &, float, float, int, int) {}
void InputListener::touchDragged(InputEvent &, float, float, int) {}
bool InputListener::mouseMoved(InputEvent &, float, float) {
    return false;
}
void InputListener::enter(InputEvent &, float, float, int, Actor *) {}
void InputListener::exit(InputEvent &, float, float, int, Actor *) {}
bool InputListener::scrolled(InputEvent &, float, float, float, float) {
    return false;
}
bool InputListener::keyDown(InputEvent &, int) {
    return false;
}
bool InputListener::keyUp(InputEvent &, int) {
    return false;
}
bool InputListener::keyTyped(InputEvent &, char16_t) {
    return false;
}

} // namespace vuz
