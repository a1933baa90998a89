/*
 * Sorts focus events into the keyboard and scroll hooks by their type and passes on the target and
 * the focused flag. Other events are ignored.
 */
#include "vuz/scenes/scene2d/utils/FocusListener.h"

#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::FocusListener::FocusEvent) {
    type.base<vuz::Event>().nested().constructor();
}

namespace vuz {

void FocusListener::FocusEvent::reset() {
    Event::reset();
    // The pointer does not own the actor, so a reused event must not carry it over from an earlier
    // focus change.
    relatedActor_ = nullptr;
}

bool FocusListener::handle(Event &event) {
    auto *focusEvent = dynamic_cast<FocusEvent *>(&event);
    if (!focusEvent) return false;
    switch (focusEvent->getType()) {
    case FocusEvent::Type::keyboard:
        keyboardFocusChanged(*focusEvent, event.getTarget(), focusEvent->isFocused());
        break;
    case FocusEvent::Type::scroll:
        scrollFocusChanged(*focusEvent, event.getTarget(), focusEvent->isFocused());
        break;
    }
    return false;
}

void FocusListener::keyboardFocusChanged(FocusEvent &, Actor *, bool) {}
void FocusListener::scrollFocusChanged(FocusEvent &, Actor *, bool) {}

} // namespace vuz
