/*
 * Acts on the child at index_ and steps on when it returns true; an empty sequence is done at
 * once.
 */
#include "vuz/scenes/scene2d/actions/SequenceAction.h"

#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::SequenceAction) {
    type.constructor();
}

namespace vuz {

bool SequenceAction::act(float delta) {
    if (index_ >= actions_.size) return true;
    PoolHold hold(*this);
    Ref<Action> current = actions_.items[index_];
    if (current->act(delta)) {
        if (!actor_) return true; // detached by that child
        index_++;
        if (index_ >= actions_.size) return true;
    }
    return false;
}

void SequenceAction::restart() {
    // Restarts all the children, including those not reached yet.
    ParallelAction::restart();
    index_ = 0;
}

} // namespace vuz
