#pragma once
// Hears the change events widgets fire at themselves when their value or state changes. It never marks an
// event handled; a listener that cancels the event makes the widget restore its previous value.

#include "vuz/scenes/scene2d/Event.h"
#include "vuz/scenes/scene2d/EventListener.h"

namespace vuz {

class ChangeListener : public Object, public EventListener {
public:
    // The event a widget fires when it changed.
    class ChangeEvent : public Event {};

    bool handle(Event &event) override;
    // actor is the event's target, the widget that changed.
    virtual void changed(ChangeEvent &event, Actor *actor) = 0;
};

} // namespace vuz
