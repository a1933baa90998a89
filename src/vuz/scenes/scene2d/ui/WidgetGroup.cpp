#include "vuz/scenes/scene2d/ui/WidgetGroup.h"

#include "vuz/scenes/scene2d/ui/LayoutSupport.h"

namespace vuz {

namespace {

void setLayoutEnabled(Group &parent, bool enabled) {
    SnapshotArray<Ref<Actor>> &children = parent.getChildren();
    for (int32_t i = 0; i < children.size; i++) {
        Actor *child = children.items[i].get();
        if (auto *layout = dynamic_cast<Layout *>(child))
            layout->setLayoutEnabled(enabled);
        else if (auto *group = dynamic_cast<Group *>(child))
            setLayoutEnabled(*group, enabled);
    }
}

} // namespace

WidgetGroup::WidgetGroup(std::initializer_list<Ref<Actor>> actors) {
    for (const Ref<Actor> &actor : actors)
        addActor(actor);
}

void WidgetGroup::setLayoutEnabled(bool enabled) {
    layoutEnabled_ = enabled;
    vuz::setLayoutEnabled(*this, enabled);
}

void WidgetGroup::validate() {
    if (!layoutEnabled_) return;
    float parentWidth, parentHeight;
    if (fillParent_ && layout_detail::fillParentSize(*this, parentWidth, parentHeight)) {
        if (getWidth() != parentWidth || getHeight() != parentHeight) {
            setWidth(parentWidth);
            setHeight(parentHeight);
            invalidate();
        }
    }
    if (!needsLayout_) return;
    needsLayout_ = false;
    layout();
    // A child that invalidated the hierarchy while being laid out asks for another pass; a parent that is a
    // widget group makes it in its own layout.
    if (!needsLayout_) return;
    if (dynamic_cast<WidgetGroup *>(getParent())) return;
    for (int i = 0; i < 5; i++) {
        needsLayout_ = false;
        layout();
        if (!needsLayout_) break;
    }
}

void WidgetGroup::invalidateHierarchy() {
    invalidate();
    if (auto *parent = dynamic_cast<Layout *>(getParent())) parent->invalidateHierarchy();
}

void WidgetGroup::pack() {
    setSize(getPrefWidth(), getPrefHeight());
    validate();
    setSize(getPrefWidth(), getPrefHeight());
    validate();
}

void WidgetGroup::draw(Batch &batch, float parentAlpha) {
    validate();
    Group::draw(batch, parentAlpha);
}

} // namespace vuz
