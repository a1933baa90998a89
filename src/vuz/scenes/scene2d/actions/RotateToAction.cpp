/*
 * Blends from the rotation recorded in begin to the end rotation.
 */
#include "vuz/scenes/scene2d/actions/RotateToAction.h"

#include "vuz/math/MathUtils.h"
#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::RotateToAction) {
    type.constructor();
}

namespace vuz {

void RotateToAction::begin() {
    start_ = target_->getRotation();
}

void RotateToAction::update(float percent) {
    float rotation;
    // The ends are assigned as stored. In between, from 350 to 10, the plain blend is at 180 half
    // way, while the shorter way passes through 0.
    if (percent == 0)
        rotation = start_;
    else if (percent == 1)
        rotation = end_;
    else if (useShortestDirection_)
        rotation = MathUtils::lerpAngleDeg(start_, end_, percent);
    else
        rotation = start_ + (end_ - start_) * percent;
    target_->setRotation(rotation);
}

} // namespace vuz
