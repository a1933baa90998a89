/*
 * Carries out the lazy layout of a leaf: invalidating marks it stale and tells its parent, and
 * validate(), also reached by drawing or packing, lays it out.
 */
#include "vuz/scenes/scene2d/ui/Widget.h"

#include "vuz/scenes/scene2d/ui/LayoutSupport.h"

namespace vuz {

void Widget::setLayoutEnabled(bool enabled) {
    layoutEnabled_ = enabled;
    if (enabled) invalidateHierarchy();
}

void Widget::validate() {
    if (!layoutEnabled_) return;
    float width, height;
    if (fillParent_ && layout_detail::fillParentSize(*this, width, height)) setSize(width, height);
    if (!needsLayout_) return;
    // Cleared before layout(), so an invalidation made during layout survives for the next
    // validate().
    needsLayout_ = false;
    layout();
}

void Widget::invalidateHierarchy() {
    if (!layoutEnabled_) return;
    invalidate();
    if (auto *parent = dynamic_cast<Layout *>(getParent())) parent->invalidateHierarchy();
}

void Widget::pack() {
    setSize(getPrefWidth(), getPrefHeight());
    validate();
}

void Widget::draw(Batch &, float) {
    validate();
}

} // namespace vuz
