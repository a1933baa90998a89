/*
 * Takes the stored action off the target in one act, and lets go of its reference on reset.
 */
#include "vuz/scenes/scene2d/actions/RemoveAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::RemoveAction) {
    type.constructor();
}

namespace vuz {

bool RemoveAction::act(float) {
    target_->removeAction(action_);
    return true;
}

void RemoveAction::reset() {
    Action::reset();
    action_ = nullptr;
}

} // namespace vuz
