/*
 * Holds the two totals that the base class hands out in shares, one for each change of progress.
 */
#pragma once
// Adds an amount to the target's size, spread over the duration.

#include "vuz/scenes/scene2d/actions/RelativeTemporalAction.h"

namespace vuz {

class SizeByAction : public RelativeTemporalAction {
public:
    SizeByAction() = default;

    void setAmount(float width, float height) {
        amountWidth_ = width;
        amountHeight_ = height;
    }
    float getAmountWidth() const { return amountWidth_; }
    void setAmountWidth(float width) { amountWidth_ = width; }
    float getAmountHeight() const { return amountHeight_; }
    void setAmountHeight(float height) { amountHeight_ = height; }

protected:
    // A negative percentDelta, from an easing that turns back or a reversed run, undoes part of
    // what was added.
    void updateRelative(float percentDelta) override;

private:
    // Totals for a run from 0 to 1, not rates; negative amounts shrink the target.
    float amountWidth_ = 0, amountHeight_ = 0;
};

} // namespace vuz
