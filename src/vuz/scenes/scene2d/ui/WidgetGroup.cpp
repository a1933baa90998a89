/*
 * Keeps a group's children laid out lazily and draws them. Changes mark the group stale and pass
 * the mark up through each parent that is a Layout, stopping at the first that is not; validate()
 * then runs layout() when the group is drawn or packed. Of the two framed helpers, the drawing one
 * validates first, while the debug one relies on a layout already made.
 */
#include "vuz/scenes/scene2d/ui/WidgetGroup.h"

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/glutils/ShapeRenderer.h"
#include "vuz/scenes/scene2d/ui/LayoutSupport.h"
#include "vuz/scenes/scene2d/ui/Value.h"

namespace vuz {

namespace {

void setLayoutEnabled(Group &parent, bool enabled) {
    SnapshotArray<Ref<Actor>> &children = parent.getChildren();
    for (int32_t i = 0; i < children.size; i++) {
        Actor *child = children.items[i].get();
        // Tested before Group because a WidgetGroup is both: its own override must run, to store
        // its flag and pass it on.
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
        // Compared first, so a group that already fills its parent is not made stale at each
        // validation.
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
    // The bound stops a layout that invalidates itself on each pass; the flag then stays set and
    // the next validate() tries again.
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

void WidgetGroup::drawFramed(Batch &batch, float parentAlpha, bool clip, ui::Value &top, ui::Value &left,
                             ui::Value &bottom, ui::Value &right) {
    validate();
    // Without a transform the background is drawn at the group's position in its parent, and clip
    // is not used.
    if (!isTransform()) {
        drawBackground(batch, parentAlpha, getX(), getY());
        Group::draw(batch, parentAlpha);
        return;
    }
    applyTransform(batch, computeTransform());
    drawBackground(batch, parentAlpha, 0, 0);
    if (clip) {
        // Clipping needs what was batched so far drawn first, and what the children batch drawn inside the clip.
        batch.flush();
        float padLeft = left.get(this), padBottom = bottom.get(this);
        // A width of 100 with paddings of 10 left and 5 right leaves a clip 85 wide, starting at x
        // 10.
        float width = getWidth() - padLeft - right.get(this);
        float height = getHeight() - padBottom - top.get(this);
        // When no clip begins, the children are not drawn, and clipEnd() is left out because it
        // must pair with a successful begin.
        if (clipBegin(padLeft, padBottom, width, height)) {
            drawChildren(batch, parentAlpha);
            batch.flush();
            clipEnd();
        }
    } else
        drawChildren(batch, parentAlpha);
    resetTransform(batch);
}

void WidgetGroup::drawDebugChildrenFramed(ShapeRenderer &shapes, bool clip, bool background, ui::Value &top,
                                          ui::Value &left, ui::Value &bottom, ui::Value &right) {
    if (!clip) {
        drawDebugChildren(shapes);
        return;
    }
    // Shapes queued so far are drawn before the clip starts, or it would cut them too.
    shapes.flush();
    float x = 0, y = 0, width = getWidth(), height = getHeight();
    if (background) {
        x = left.get(this);
        y = bottom.get(this);
        width = width - x - right.get(this);
        height = height - y - top.get(this);
    }
    if (clipBegin(x, y, width, height)) {
        drawDebugChildren(shapes);
        clipEnd();
    }
}

} // namespace vuz
