#pragma once
// Runs the wrapped action with every delta multiplied by a scale.

#include "vuz/scenes/scene2d/actions/DelegateAction.h"

namespace vuz {

class TimeScaleAction : public DelegateAction {
public:
    TimeScaleAction() = default;

    float getScale() const { return scale_; }
    void setScale(float scale) { scale_ = scale; }

protected:
    bool delegate(float delta) override;

private:
    float scale_ = 0;
};

} // namespace vuz
