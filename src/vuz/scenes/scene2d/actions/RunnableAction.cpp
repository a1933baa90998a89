/*
 * Calls the stored function from the first act; an empty one is skipped.
 */
#include "vuz/scenes/scene2d/actions/RunnableAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::RunnableAction) {
    type.constructor();
}

namespace vuz {

bool RunnableAction::act(float) {
    if (!ran_) {
        // Set before the call, so a restart made by the task itself holds and the task runs again.
        ran_ = true;
        run();
    }
    return true;
}

void RunnableAction::run() {
    PoolHold hold(*this);
    if (runnable_) runnable_();
}

void RunnableAction::reset() {
    Action::reset();
    runnable_ = nullptr;
}

} // namespace vuz
