/*
 * Turns the target by each update's share of the amount: 90 over progress 0.5 to 1 adds 45.
 */
#include "vuz/scenes/scene2d/actions/RotateByAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::RotateByAction) {
    type.constructor();
}

namespace vuz {

void RotateByAction::updateRelative(float percentDelta) {
    target_->rotateBy(amount_ * percentDelta);
}

} // namespace vuz
