/*
 * Passes each act to the attached children and is done once a pass finds none still running. A
 * child that finished earlier but is still attached is acted on again in every pass, so it has to
 * keep returning true.
 */
#include "vuz/scenes/scene2d/actions/ParallelAction.h"

#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::ParallelAction) {
    type.constructor();
}

namespace vuz {

void ParallelAction::addAction(const Ref<Action> &action) {
    actions_.add(action);
    if (actor_) action->setActor(actor_);
}

bool ParallelAction::act(float delta) {
    if (complete_) return true;
    // Taken as done until a child in this pass returns false.
    complete_ = true;
    PoolHold hold(*this);
    // n leaves children added during the pass for the next one, and the check against the live
    // size covers removals.
    for (int32_t i = 0, n = actions_.size; i < n && i < actions_.size && actor_; i++) {
        // Keeps the child alive even if its own act takes it out of the array.
        Ref<Action> action = actions_.items[i];
        if (action->getActor() && !action->act(delta)) complete_ = false;
        // Detached by that child: done, whatever the others say.
        if (!actor_) return true;
    }
    return complete_;
}

void ParallelAction::restart() {
    complete_ = false;
    for (int32_t i = 0; i < actions_.size; i++)
        actions_.items[i]->restart();
}

void ParallelAction::reset() {
    Action::reset();
    actions_.clear();
}

void ParallelAction::setActor(Actor *actor) {
    for (int32_t i = 0; i < actions_.size; i++)
        actions_.items[i]->setActor(actor);
    Action::setActor(actor);
}

std::string ParallelAction::toString() const {
    std::string text = Action::toString() + "(";
    for (int32_t i = 0; i < actions_.size; i++) {
        if (i > 0) text += ", ";
        text += actions_.items[i]->toString();
    }
    return text + ")";
}

} // namespace vuz
