#pragma once
// Removes an action from the target at once, which detaches and pools it.

#include "vuz/scenes/scene2d/Action.h"

namespace vuz {

class RemoveAction : public Action {
public:
    RemoveAction() = default;

    bool act(float delta) override;
    const Ref<Action> &getAction() const { return action_; }
    void setAction(Ref<Action> action) { action_ = std::move(action); }
    void reset() override;

private:
    Ref<Action> action_;
};

} // namespace vuz
