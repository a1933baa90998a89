#pragma once
// A group that takes part in the lazy layout protocol: it sizes and places its children in layout(), which
// runs only when it is validated while stale; adding or removing a child or changing its size makes it stale.
// The base of the table, the stack, the container and the other layout groups.

#include <initializer_list>

#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/utils/Layout.h"

namespace vuz {

namespace ui {
class Value;
}

class WidgetGroup : public Group, public Layout {
public:
    WidgetGroup() = default;
    // Adds each actor in order.
    explicit WidgetGroup(std::initializer_list<Ref<Actor>> actors);

    // Sizes: the minimum is the preferred size, the others 0 (a maximum of 0 means none).
    float getMinWidth() override { return getPrefWidth(); }
    float getMinHeight() override { return getPrefHeight(); }
    float getPrefWidth() override { return 0; }
    float getPrefHeight() override { return 0; }
    float getMaxWidth() override { return 0; }
    float getMaxHeight() override { return 0; }

    // Protocol
    // Passes the flag to every Layout below, through plain groups too; does not invalidate this group.
    void setLayoutEnabled(bool enabled) override;
    bool isLayoutEnabled() const { return layoutEnabled_; }
    // Takes the parent's (or the stage's) size when filling the parent, then lays out when stale: up to six
    // passes while the layout keeps invalidating it, or one when the parent is itself a widget group, which
    // then lays it out again.
    void validate() override;
    bool needsLayout() const { return needsLayout_; }
    void invalidate() override { needsLayout_ = true; }
    // Invalidates this group and the ascendants that take part in layout, whether or not layout is enabled.
    void invalidateHierarchy() override;
    // Sizes the group to its preferred size and validates, twice, so a preferred size that the first layout
    // changed is applied.
    void pack() override;
    void setFillParent(bool fillParent) override { fillParent_ = fillParent; }
    bool getFillParent() const { return fillParent_; }
    void layout() override {}

    // Validates, then draws as a group.
    void draw(Batch &batch, float parentAlpha) override;

protected:
    // Groups that draw a background behind their children and may clip them to their padded area (the table, the
    // container) share their drawing: validated, the background (drawn by this hook, at the group's position or
    // at 0, 0 through its transform), then the children, clipped when clip is set. The paddings are evaluated
    // for this group, left, bottom, right, top.
    virtual void drawBackground(Batch &, float, float, float) {}
    void drawFramed(Batch &batch, float parentAlpha, bool clip, ui::Value &top, ui::Value &left, ui::Value &bottom,
                    ui::Value &right);
    // The children's debug lines under the group's transform (applied by the caller); when clipping, clipped to
    // the padded area, or to the whole group without a background.
    void drawDebugChildrenFramed(ShapeRenderer &shapes, bool clip, bool background, ui::Value &top, ui::Value &left,
                                 ui::Value &bottom, ui::Value &right);
    void sizeChanged() override { invalidate(); }
    void childrenChanged() override { invalidateHierarchy(); }

private:
    bool needsLayout_ = true;
    bool fillParent_ = false;
    bool layoutEnabled_ = true;
};

} // namespace vuz
