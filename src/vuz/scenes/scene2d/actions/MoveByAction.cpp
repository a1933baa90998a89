/*
 * Moves the target by each update's share of the amount: with 100, progress from 0.25 to 0.5 moves
 * it 25.
 */
#include "vuz/scenes/scene2d/actions/MoveByAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::MoveByAction) {
    type.constructor();
}

namespace vuz {

void MoveByAction::updateRelative(float percentDelta) {
    target_->moveBy(amountX_ * percentDelta, amountY_ * percentDelta);
}

} // namespace vuz
