#pragma once
// Runs its child actions one after another, at most one per frame: the frame in which a child completes
// does not start the next.

#include "vuz/scenes/scene2d/actions/ParallelAction.h"

namespace vuz {

class SequenceAction : public ParallelAction {
public:
    SequenceAction() = default;

    bool act(float delta) override;
    void restart() override;

private:
    int32_t index_ = 0;
};

} // namespace vuz
