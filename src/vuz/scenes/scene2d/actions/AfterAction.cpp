#include "vuz/scenes/scene2d/actions/AfterAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::AfterAction) {
    type.constructor();
}

namespace vuz {

void AfterAction::setTarget(Actor *target) {
    // The after-action is attached before it is listed, so it does not wait for itself.
    if (target) {
        Array<Ref<Action>> &actions = target->getActions();
        for (int32_t i = 0; i < actions.size; i++)
            waitForActions_.add(actions.items[i].get());
    }
    DelegateAction::setTarget(target);
}

void AfterAction::restart() {
    DelegateAction::restart();
    waitForActions_.clear();
}

bool AfterAction::delegate(float delta) {
    Array<Ref<Action>> &currentActions = target_->getActions();
    if (currentActions.size == 1) waitForActions_.clear();
    for (int32_t i = waitForActions_.size - 1; i >= 0; i--) {
        const Action *action = waitForActions_.items[i];
        bool present = false;
        for (int32_t ii = 0; ii < currentActions.size && !present; ii++)
            present = currentActions.items[ii].get() == action;
        if (!present) waitForActions_.removeIndex(i);
    }
    if (waitForActions_.size > 0) return false;
    return !action_ || action_->act(delta); // without a wrapped action, waiting is all it does
}

} // namespace vuz
