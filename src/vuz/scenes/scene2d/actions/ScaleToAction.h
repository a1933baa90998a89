#pragma once
// Scales the target from its scale at the first act to an end scale.

#include "vuz/scenes/scene2d/actions/TemporalAction.h"

namespace vuz {

class ScaleToAction : public TemporalAction {
public:
    ScaleToAction() = default;

    void setScale(float x, float y) {
        endX_ = x;
        endY_ = y;
    }
    void setScale(float scale) { setScale(scale, scale); }
    float getX() const { return endX_; }
    void setX(float x) { endX_ = x; }
    float getY() const { return endY_; }
    void setY(float y) { endY_ = y; }

protected:
    void begin() override;
    void update(float percent) override;

private:
    float startX_ = 0, startY_ = 0;
    float endX_ = 0, endY_ = 0;
};

} // namespace vuz
