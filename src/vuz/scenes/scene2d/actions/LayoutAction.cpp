/*
 * Writes a stored flag to the target's layout and is done in one act.
 */
#include "vuz/scenes/scene2d/actions/LayoutAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/utils/Layout.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::LayoutAction) {
    type.constructor();
}

namespace vuz {

bool LayoutAction::act(float) {
    // The reference cast would throw std::bad_cast for an actor that is not a Layout, but
    // setTarget has already refused those.
    dynamic_cast<Layout &>(*target_).setLayoutEnabled(enabled_);
    return true;
}

void LayoutAction::setTarget(Actor *target) {
    // Null passes, so the target can be cleared.
    if (target && !dynamic_cast<Layout *>(target))
        throw VuzRuntimeException("Actor must implement layout: " + target->toString());
    Action::setTarget(target);
}

} // namespace vuz
