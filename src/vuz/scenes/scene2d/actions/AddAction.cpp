/*
 * Finishes in its first act call, whatever the delta; restart also restarts the held action, and
 * reset drops the reference to it.
 */
#include "vuz/scenes/scene2d/actions/AddAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::AddAction) {
    type.constructor();
}

namespace vuz {

bool AddAction::act(float) {
    target_->addAction(action_);
    return true;
}

void AddAction::restart() {
    if (action_) action_->restart();
}

void AddAction::reset() {
    Action::reset();
    action_ = nullptr;
}

} // namespace vuz
