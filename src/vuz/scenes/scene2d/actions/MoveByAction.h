#pragma once
// Moves the target by an amount spread over the duration.

#include "vuz/scenes/scene2d/actions/RelativeTemporalAction.h"

namespace vuz {

class MoveByAction : public RelativeTemporalAction {
public:
    MoveByAction() = default;

    void setAmount(float x, float y) {
        amountX_ = x;
        amountY_ = y;
    }
    float getAmountX() const { return amountX_; }
    void setAmountX(float x) { amountX_ = x; }
    float getAmountY() const { return amountY_; }
    void setAmountY(float y) { amountY_ = y; }

protected:
    void updateRelative(float percentDelta) override;

private:
    float amountX_ = 0, amountY_ = 0;
};

} // namespace vuz
