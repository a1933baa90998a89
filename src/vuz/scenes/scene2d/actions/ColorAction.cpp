/*
 * Blends a colour component by component: begin picks the colour and records where it starts,
 * update writes the mix back through the same pointer.
 */
#include "vuz/scenes/scene2d/actions/ColorAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::ColorAction) {
    type.constructor();
}

namespace vuz {

void ColorAction::begin() {
    // The target's own colour stays in color_ once picked, so a restart goes on using it until
    // reset.
    if (!color_) color_ = &target_->getColor();
    startR_ = color_->r;
    startG_ = color_->g;
    startB_ = color_->b;
    startA_ = color_->a;
}

void ColorAction::update(float percent) {
    if (percent == 0) {
        color_->set(startR_, startG_, startB_, startA_);
    } else if (percent == 1) {
        color_->set(end_);
    } else {
        // Red from 0.2 to 1 at progress 0.5 gives 0.6.
        float r = startR_ + (end_.r - startR_) * percent;
        float g = startG_ + (end_.g - startG_) * percent;
        float b = startB_ + (end_.b - startB_) * percent;
        float a = startA_ + (end_.a - startA_) * percent;
        color_->set(r, g, b, a);
    }
}

void ColorAction::reset() {
    TemporalAction::reset();
    color_ = nullptr;
}

} // namespace vuz
