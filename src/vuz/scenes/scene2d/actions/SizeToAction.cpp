/*
 * Records the target's size in begin and sets a mix of it and the end size in update.
 */
#include "vuz/scenes/scene2d/actions/SizeToAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::SizeToAction) {
    type.constructor();
}

namespace vuz {

void SizeToAction::begin() {
    startWidth_ = target_->getWidth();
    startHeight_ = target_->getHeight();
}

void SizeToAction::update(float percent) {
    float width, height;
    // The ends skip the arithmetic, so the last update gives the end size without rounding error.
    if (percent == 0) {
        width = startWidth_;
        height = startHeight_;
    } else if (percent == 1) {
        width = endWidth_;
        height = endHeight_;
    } else {
        // A width from 100 to 200 at progress 0.25 gives 125.
        width = startWidth_ + (endWidth_ - startWidth_) * percent;
        height = startHeight_ + (endHeight_ - startHeight_) * percent;
    }
    target_->setSize(width, height);
}

} // namespace vuz
