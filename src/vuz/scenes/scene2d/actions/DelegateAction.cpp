/*
 * Forwards attachment, restart and text to the wrapped action, and leaves the acting itself to the
 * subclass's delegate.
 */
#include "vuz/scenes/scene2d/actions/DelegateAction.h"

namespace vuz {

bool DelegateAction::act(float delta) {
    // Held for the whole call, so the wrapped action may detach this wrapper while it is running.
    PoolHold hold(*this);
    return delegate(delta);
}

void DelegateAction::restart() {
    if (action_) action_->restart();
}

void DelegateAction::reset() {
    Action::reset();
    action_ = nullptr;
}

void DelegateAction::setActor(Actor *actor) {
    if (action_) action_->setActor(actor);
    Action::setActor(actor);
}

void DelegateAction::setTarget(Actor *target) {
    if (action_) action_->setTarget(target);
    Action::setTarget(target);
}

std::string DelegateAction::toString() const {
    return Action::toString() + (action_ ? "(" + action_->toString() + ")" : "");
}

} // namespace vuz
