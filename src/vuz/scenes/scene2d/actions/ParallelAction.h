#pragma once
// Runs its child actions together, each frame, until all of them are done. The parallel owns its children
// while they are in it: it attaches, acts and restarts them, and detaching it detaches them first.

#include "vuz/scenes/scene2d/Action.h"
#include "vuz/utils/Array.h"

namespace vuz {

class ParallelAction : public Action {
public:
    ParallelAction() = default;

    // Appends the child, attaching it at once when the parallel is attached.
    void addAction(const Ref<Action> &action);
    Array<Ref<Action>> &getActions() { return actions_; }

    bool act(float delta) override;
    void restart() override;
    void reset() override;
    void setActor(Actor *actor) override;
    // The base text form, then the children's, separated by ", ", in parentheses.
    std::string toString() const override;

protected:
    Array<Ref<Action>> actions_{true, 4};

private:
    bool complete_ = false;
};

} // namespace vuz
