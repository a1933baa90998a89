/*
 * Registers the change event for reflection and filters events by dynamic type, so only change
 * events reach changed().
 */
#include "vuz/scenes/scene2d/utils/ChangeListener.h"

#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::ChangeListener::ChangeEvent) {
    type.base<vuz::Event>().nested().constructor();
}

namespace vuz {

bool ChangeListener::handle(Event &event) {
    if (auto *change = dynamic_cast<ChangeEvent *>(&event)) changed(*change, event.getTarget());
    return false;
}

} // namespace vuz
