#pragma once
// A temporal action that applies the change of progress since its previous update, so amounts add up over a
// run instead of being set from a start value.

#include "vuz/scenes/scene2d/actions/TemporalAction.h"

namespace vuz {

class RelativeTemporalAction : public TemporalAction {
public:
    using TemporalAction::TemporalAction;

protected:
    void begin() override { lastPercent_ = 0; }
    void update(float percent) override {
        updateRelative(percent - lastPercent_);
        lastPercent_ = percent;
    }
    // percentDelta is the change of progress since the previous update.
    virtual void updateRelative(float percentDelta) = 0;

private:
    float lastPercent_ = 0;
};

} // namespace vuz
