/*
 * Takes the target out of its parent on the first act.
 */
#include "vuz/scenes/scene2d/actions/RemoveActorAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::RemoveActorAction) {
    type.constructor();
}

namespace vuz {

bool RemoveActorAction::act(float) {
    if (!removed_) {
        // Set before the removal, so an act arriving during it does nothing.
        removed_ = true;
        target_->remove();
    }
    return true;
}

} // namespace vuz
