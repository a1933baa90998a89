/*
 * Registers the event type with its constructor and returns a used event to its freshly built
 * state.
 */
#include "vuz/scenes/scene2d/Event.h"

#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::Event) {
    type.constructor();
}

namespace vuz {

void Event::reset() {
    stage_ = nullptr;
    targetActor_ = nullptr;
    listenerActor_ = nullptr;
    capture_ = false;
    bubbles_ = true;
    handled_ = false;
    stopped_ = false;
    cancelled_ = false;
}

} // namespace vuz
