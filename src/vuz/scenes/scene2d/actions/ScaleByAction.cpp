/*
 * Adds each update's share of the amount to the scale: 2 over progress 0 to 0.25 adds 0.5.
 */
#include "vuz/scenes/scene2d/actions/ScaleByAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::ScaleByAction) {
    type.constructor();
}

namespace vuz {

void ScaleByAction::updateRelative(float percentDelta) {
    target_->scaleBy(amountX_ * percentDelta, amountY_ * percentDelta);
}

} // namespace vuz
