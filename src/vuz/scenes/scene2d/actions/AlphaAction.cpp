/*
 * Fades the alpha of a colour, the target's own unless color_ is already set, from its value at
 * begin to end_.
 */
#include "vuz/scenes/scene2d/actions/AlphaAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::AlphaAction) {
    type.constructor();
}

namespace vuz {

void AlphaAction::begin() {
    if (!color_) color_ = &target_->getColor();
    start_ = color_->a;
}

void AlphaAction::update(float percent) {
    if (percent == 0)
        color_->a = start_;
    else if (percent == 1)
        color_->a = end_;
    else
        color_->a = start_ + (end_ - start_) * percent;
}

// Clearing color_ makes the next begin take the colour of the target it then has.
void AlphaAction::reset() {
    TemporalAction::reset();
    color_ = nullptr;
}

} // namespace vuz
