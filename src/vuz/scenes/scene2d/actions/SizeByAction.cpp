/*
 * Grows the target by each update's share of the amounts: a width of 40 over progress 0.5 to 0.75
 * adds 10.
 */
#include "vuz/scenes/scene2d/actions/SizeByAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::SizeByAction) {
    type.constructor();
}

namespace vuz {

void SizeByAction::updateRelative(float percentDelta) {
    target_->sizeBy(amountWidth_ * percentDelta, amountHeight_ * percentDelta);
}

} // namespace vuz
