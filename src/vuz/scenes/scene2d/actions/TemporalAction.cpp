/*
 * Turns elapsed time into progress and drives begin, update and end in that order.
 */
#include "vuz/scenes/scene2d/actions/TemporalAction.h"

namespace vuz {

bool TemporalAction::act(float delta) {
    if (complete_) return true;
    PoolHold hold(*this);
    if (!began_) {
        begin();
        began_ = true;
    }
    time_ += delta;
    complete_ = time_ >= duration_;
    // Completion gives 1 directly, so overrun is cut off and a zero duration is never divided by.
    float percent = complete_ ? 1 : time_ / duration_;
    if (interpolation_) percent = interpolation_->apply(percent);
    // Reversal follows the easing: an eased 0.25 becomes 0.75.
    update(reverse_ ? 1 - percent : percent);
    if (complete_) end();
    return complete_;
}

void TemporalAction::restart() {
    time_ = 0;
    began_ = false;
    complete_ = false;
}

void TemporalAction::reset() {
    Action::reset();
    reverse_ = false;
    interpolation_ = nullptr;
}

} // namespace vuz
