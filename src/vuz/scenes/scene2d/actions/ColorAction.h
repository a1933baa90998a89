#pragma once
// Changes a colour (the target's own unless another is given) from its value at the first act to an end
// colour held by the action.

#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/actions/TemporalAction.h"

namespace vuz {

class ColorAction : public TemporalAction {
public:
    ColorAction() = default;

    // The colour to change, referenced, or null for the target's own.
    Color *getColor() const { return color_; }
    void setColor(Color *color) { color_ = color; }
    const Color &getEndColor() const { return end_; }
    // Copies the components.
    void setEndColor(const Color &color) { end_.set(color); }
    void reset() override;

protected:
    void begin() override;
    void update(float percent) override;

private:
    float startR_ = 0, startG_ = 0, startB_ = 0, startA_ = 0;
    Color *color_ = nullptr;
    Color end_;
};

} // namespace vuz
