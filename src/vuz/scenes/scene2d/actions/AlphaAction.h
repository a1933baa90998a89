#pragma once
// Changes the alpha of a colour (the target's own unless another is given) from its value at the first act
// to an end alpha, without clamping.

#include "vuz/scenes/scene2d/actions/TemporalAction.h"

namespace vuz {

class Color;

class AlphaAction : public TemporalAction {
public:
    AlphaAction() = default;

    // The colour to change, referenced, or null for the target's own.
    Color *getColor() const { return color_; }
    void setColor(Color *color) { color_ = color; }
    float getAlpha() const { return end_; }
    void setAlpha(float alpha) { end_ = alpha; }
    void reset() override;

protected:
    void begin() override;
    void update(float percent) override;

private:
    float start_ = 0, end_ = 0;
    Color *color_ = nullptr;
};

} // namespace vuz
