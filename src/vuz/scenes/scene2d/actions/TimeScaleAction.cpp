/*
 * Passes acts on with a scaled delta: scale 0.5 turns 0.5 into 0.25, and scale 0 passes no time.
 */
#include "vuz/scenes/scene2d/actions/TimeScaleAction.h"

#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::TimeScaleAction) {
    type.constructor();
}

namespace vuz {

bool TimeScaleAction::delegate(float delta) {
    if (!action_) return true;
    return action_->act(delta * scale_);
}

} // namespace vuz
