/*
 * Writes the stored visibility to the target and completes in the same act, whatever the delta.
 */
#include "vuz/scenes/scene2d/actions/VisibleAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::VisibleAction) {
    type.constructor();
}

namespace vuz {

bool VisibleAction::act(float) {
    target_->setVisible(visible_);
    return true;
}

} // namespace vuz
