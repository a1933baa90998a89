/*
 * Blends one aligned point of the target, read in begin and written in update with the same
 * alignment bits.
 */
#include "vuz/scenes/scene2d/actions/MoveToAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::MoveToAction) {
    type.constructor();
}

namespace vuz {

void MoveToAction::begin() {
    startX_ = target_->getX(alignment_);
    startY_ = target_->getY(alignment_);
}

void MoveToAction::update(float percent) {
    float x, y;
    // Both ends are assigned as stored, so rounding in the blend cannot leave the target slightly
    // off.
    if (percent == 0) {
        x = startX_;
        y = startY_;
    } else if (percent == 1) {
        x = endX_;
        y = endY_;
    } else {
        x = startX_ + (endX_ - startX_) * percent;
        y = startY_ + (endY_ - startY_) * percent;
    }
    target_->setPosition(x, y, alignment_);
}

void MoveToAction::reset() {
    TemporalAction::reset();
    // Back to the field's initial value for the next use.
    alignment_ = 12;
}

} // namespace vuz
