#pragma once
// Splits input events into one hook per kind, with the position in the listener actor's coordinates, and
// takes the touch focus of a pointer whose touch down it accepts.

#include "vuz/scenes/scene2d/EventListener.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Actor;
class InputEvent;

class InputListener : public Object, public EventListener {
public:
    InputListener() = default;

    bool handle(Event &event) override;

    // Hooks, all doing nothing; x and y are in the coordinates of the actor the listener is attached to.
    // Returning true from touchDown takes the touch focus of the pointer (when the event allows it).
    virtual bool touchDown(InputEvent &event, float x, float y, int pointer, int button);
    virtual void touchUp(InputEvent &event, float x, float y, int pointer, int button);
    virtual void touchDragged(InputEvent &event, float x, float y, int pointer);
    virtual bool mouseMoved(InputEvent &event, float x, float y);
    virtual void enter(InputEvent &event, float x, float y, int pointer, Actor *fromActor);
    virtual void exit(InputEvent &event, float x, float y, int pointer, Actor *toActor);
    virtual bool scrolled(InputEvent &event, float x, float y, float amountX, float amountY);
    virtual bool keyDown(InputEvent &event, int keycode);
    virtual bool keyUp(InputEvent &event, int keycode);
    virtual bool keyTyped(InputEvent &event, char16_t character);
};

} // namespace vuz
