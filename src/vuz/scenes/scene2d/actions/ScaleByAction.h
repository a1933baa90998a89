#pragma once
// Adds an amount to the target's scale, spread over the duration.

#include "vuz/scenes/scene2d/actions/RelativeTemporalAction.h"

namespace vuz {

class ScaleByAction : public RelativeTemporalAction {
public:
    ScaleByAction() = default;

    void setAmount(float x, float y) {
        amountX_ = x;
        amountY_ = y;
    }
    void setAmount(float scale) { setAmount(scale, scale); }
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
