/*
 * Records the target's scale in begin and sets a mix of it and the end scale in update.
 */
#include "vuz/scenes/scene2d/actions/ScaleToAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::ScaleToAction) {
    type.constructor();
}

namespace vuz {

void ScaleToAction::begin() {
    startX_ = target_->getScaleX();
    startY_ = target_->getScaleY();
}

void ScaleToAction::update(float percent) {
    float x, y;
    if (percent == 0) {
        x = startX_;
        y = startY_;
    } else if (percent == 1) {
        x = endX_;
        y = endY_;
    } else {
        // From 1 to 3 at progress 0.25 this gives 1.5. An easing that overshoots 1 goes past the
        // end scale.
        x = startX_ + (endX_ - startX_) * percent;
        y = startY_ + (endY_ - startY_) * percent;
    }
    target_->setScale(x, y);
}

} // namespace vuz
