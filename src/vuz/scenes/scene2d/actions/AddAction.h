#pragma once
// Adds an action to the target at once.

#include "vuz/scenes/scene2d/Action.h"

namespace vuz {

class AddAction : public Action {
public:
    AddAction() = default;

    bool act(float delta) override;
    const Ref<Action> &getAction() const { return action_; }
    void setAction(Ref<Action> action) { action_ = std::move(action); }
    void restart() override;
    void reset() override;

private:
    Ref<Action> action_;
};

} // namespace vuz
