/*
 * Lays its children on top of one another, each stretched to the full size of the stack. The
 * stack's own sizes are combined from the children's and cached: invalidate() marks them stale,
 * and layout() or the first size getter called afterwards works them all out again in one pass.
 */
#include "vuz/scenes/scene2d/ui/Stack.h"

#include <algorithm>

namespace vuz {

namespace {

// A bound above 0 narrows the stack's bound; 0 means none.
float narrowed(float bound, float childBound) {
    if (childBound <= 0) return bound;
    return bound == 0 ? childBound : std::min(bound, childBound);
}

} // namespace

Stack::Stack() {
    setTransform(false);
    setWidth(150);
    setHeight(150);
    // The stack itself takes no touches, so its area does not block what lies behind it; its
    // children still do.
    setTouchable(Touchable::childrenOnly);
}

Stack::Stack(std::initializer_list<Ref<Actor>> actors) : Stack() {
    for (const Ref<Actor> &actor : actors)
        addActor(actor);
}

void Stack::invalidate() {
    WidgetGroup::invalidate();
    sizeInvalid_ = true;
}

void Stack::computeSize() {
    // Lowered before the children are asked, so an invalidation during the loop is not overwritten
    // at the end.
    sizeInvalid_ = false;
    prefWidth_ = prefHeight_ = minWidth_ = minHeight_ = maxWidth_ = maxHeight_ = 0;
    SnapshotArray<Ref<Actor>> &children = getChildren();
    for (int32_t i = 0; i < children.size; i++) {
        Actor &child = *children.items[i];
        float childMaxWidth, childMaxHeight;
        if (auto *layout = dynamic_cast<Layout *>(&child)) {
            prefWidth_ = std::max(prefWidth_, layout->getPrefWidth());
            prefHeight_ = std::max(prefHeight_, layout->getPrefHeight());
            minWidth_ = std::max(minWidth_, layout->getMinWidth());
            minHeight_ = std::max(minHeight_, layout->getMinHeight());
            childMaxWidth = layout->getMaxWidth();
            childMaxHeight = layout->getMaxHeight();
        } else {
            // A plain actor has no layout sizes, so its current size serves as both preferred and
            // minimum, and it sets no maximum.
            prefWidth_ = std::max(prefWidth_, child.getWidth());
            prefHeight_ = std::max(prefHeight_, child.getHeight());
            minWidth_ = std::max(minWidth_, child.getWidth());
            minHeight_ = std::max(minHeight_, child.getHeight());
            childMaxWidth = 0;
            childMaxHeight = 0;
        }
        // The smallest limit wins: children with maximums of 0, 300 and 200 take the bound from 0
        // to 300 and then to 200.
        maxWidth_ = narrowed(maxWidth_, childMaxWidth);
        maxHeight_ = narrowed(maxHeight_, childMaxHeight);
    }
}

void Stack::layout() {
    if (sizeInvalid_) computeSize();
    float width = getWidth(), height = getHeight();
    SnapshotArray<Ref<Actor>> &children = getChildren();
    for (int32_t i = 0; i < children.size; i++) {
        Actor &child = *children.items[i];
        // A child's maximum is not applied here; it only narrows the maximum that the stack
        // reports.
        child.setBounds(0, 0, width, height);
        if (auto *layout = dynamic_cast<Layout *>(&child)) layout->validate();
    }
}

float Stack::getMinWidth() {
    if (sizeInvalid_) computeSize();
    return minWidth_;
}

float Stack::getMinHeight() {
    if (sizeInvalid_) computeSize();
    return minHeight_;
}

float Stack::getPrefWidth() {
    if (sizeInvalid_) computeSize();
    return prefWidth_;
}

float Stack::getPrefHeight() {
    if (sizeInvalid_) computeSize();
    return prefHeight_;
}

float Stack::getMaxWidth() {
    // A result of 0 means that no child sets a limit.
    if (sizeInvalid_) computeSize();
    return maxWidth_;
}

float Stack::getMaxHeight() {
    if (sizeInvalid_) computeSize();
    return maxHeight_;
}

} // namespace vuz
