#pragma once
// Internal to the widgets; use Widget, WidgetGroup and the layout groups. The arithmetic they share: rounding
// and the sizes of a child that may or may not take part in layout.

#include <cmath>

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/utils/Layout.h"

namespace vuz::layout_detail {

// The nearest whole number, halves upward (2.5 is 3, -2.5 is -2). The sum is formed in double, where it
// cannot round up past the next integer as 0.49999997f + 0.5f would.
inline float roundHalfUp(float value) {
    return static_cast<float>(std::floor(static_cast<double>(value) + 0.5));
}

// The size a fill-parent element takes: the stage's world size directly under the stage's root, else the
// parent's size. False without a parent.
inline bool fillParentSize(const Actor &actor, float &width, float &height) {
    const Group *parent = actor.getParent();
    if (!parent) return false;
    const Stage *stage = actor.getStage();
    if (stage && parent == &stage->getRoot()) {
        width = stage->getWidth();
        height = stage->getHeight();
    } else {
        width = parent->getWidth();
        height = parent->getHeight();
    }
    return true;
}

} // namespace vuz::layout_detail
