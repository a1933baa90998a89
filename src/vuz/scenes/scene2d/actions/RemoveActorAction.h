#pragma once
// Removes the target from its parent, once.

#include "vuz/scenes/scene2d/Action.h"

namespace vuz {

class RemoveActorAction : public Action {
public:
    RemoveActorAction() = default;

    bool act(float delta) override;
    void restart() override { removed_ = false; }

private:
    bool removed_ = false;
};

} // namespace vuz
