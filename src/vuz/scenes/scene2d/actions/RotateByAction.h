#pragma once
// Turns the target by an amount of degrees spread over the duration.

#include "vuz/scenes/scene2d/actions/RelativeTemporalAction.h"

namespace vuz {

class RotateByAction : public RelativeTemporalAction {
public:
    RotateByAction() = default;

    float getAmount() const { return amount_; }
    void setAmount(float rotationAmount) { amount_ = rotationAmount; }

protected:
    void updateRelative(float percentDelta) override;

private:
    float amount_ = 0;
};

} // namespace vuz
