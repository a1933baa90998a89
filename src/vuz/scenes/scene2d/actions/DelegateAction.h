#pragma once
// An action that wraps one other action: the wrapped action is attached, detached and pooled together with
// its wrapper (the wrapped one first).

#include "vuz/scenes/scene2d/Action.h"

namespace vuz {

class DelegateAction : public Action {
public:
    DelegateAction() = default;

    // Setting does not attach the action.
    void setAction(Ref<Action> action) { action_ = std::move(action); }
    const Ref<Action> &getAction() const { return action_; }

    bool act(float delta) override;
    void restart() override;
    void reset() override;
    void setActor(Actor *actor) override;
    void setTarget(Actor *target) override;
    // The base text form, then the wrapped action's in parentheses.
    std::string toString() const override;

protected:
    virtual bool delegate(float delta) = 0;

    Ref<Action> action_;
};

} // namespace vuz
