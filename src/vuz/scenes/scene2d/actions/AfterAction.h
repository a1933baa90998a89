#pragma once
// Runs the wrapped action once every action its target had when it was attached has left the target.

#include "vuz/scenes/scene2d/actions/DelegateAction.h"
#include "vuz/utils/Array.h"

namespace vuz {

class AfterAction : public DelegateAction {
public:
    AfterAction() = default;

    void setTarget(Actor *target) override;
    void restart() override;

protected:
    bool delegate(float delta) override;

private:
    // Compared by identity only.
    Array<const Action *> waitForActions_{false, 4};
};

} // namespace vuz
