/*
 * Counts up a wait, then hands each act to the wrapped action.
 */
#include "vuz/scenes/scene2d/actions/DelayAction.h"

#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::DelayAction) {
    type.constructor();
}

namespace vuz {

bool DelayAction::delegate(float delta) {
    if (time_ < duration_) {
        time_ += delta;
        if (time_ < duration_) return false;
        // Only the excess is passed on: at time 0.75 of 1, a delta of 0.5 leaves 0.25.
        delta = time_ - duration_;
    }
    if (!action_) return true;
    return action_->act(delta);
}

void DelayAction::restart() {
    DelegateAction::restart();
    time_ = 0;
}

} // namespace vuz
