/*
 * Acts on the wrapped action and restarts it after each completion but the last.
 */
#include "vuz/scenes/scene2d/actions/RepeatAction.h"

#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::RepeatAction) {
    type.constructor();
}

namespace vuz {

bool RepeatAction::delegate(float delta) {
    // A count of 0 ends here without acting at all.
    if (executedCount_ == repeatCount_) return true;
    if (!action_) return true; // nothing to repeat
    if (action_->act(delta)) {
        if (finished_) return true;
        // With FOREVER the executed count stays 0, so it never equals -1.
        if (repeatCount_ > 0) executedCount_++;
        if (executedCount_ == repeatCount_) return true;
        action_->restart();
    }
    return false;
}

void RepeatAction::restart() {
    DelegateAction::restart();
    executedCount_ = 0;
    finished_ = false;
}

} // namespace vuz
