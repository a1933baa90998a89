#pragma once
// A leaf actor that takes part in the lazy layout protocol: it reports minimum, preferred and maximum sizes,
// remembers whether its layout is stale and lays itself out only when validated while stale, at the latest
// when it draws. Subclasses override the sizes and layout().

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/utils/Layout.h"

namespace vuz {

class Widget : public Actor, public Layout {
public:
    Widget() = default;

    // Sizes: the minimum is the preferred size, the others 0 (a maximum of 0 means none).
    float getMinWidth() override { return getPrefWidth(); }
    float getMinHeight() override { return getPrefHeight(); }
    float getPrefWidth() override { return 0; }
    float getPrefHeight() override { return 0; }
    float getMaxWidth() override { return 0; }
    float getMaxHeight() override { return 0; }

    // Protocol
    // Enabling again invalidates the hierarchy; a disabled widget never lays out.
    void setLayoutEnabled(bool enabled) override;
    bool isLayoutEnabled() const { return layoutEnabled_; }
    // Takes the parent's (or the stage's) size when filling the parent, then lays out when stale.
    void validate() override;
    bool needsLayout() const { return needsLayout_; }
    void invalidate() override { needsLayout_ = true; }
    // Invalidates this widget and the ascendants that take part in layout; nothing while layout is disabled.
    void invalidateHierarchy() override;
    // Sizes the widget to its preferred size and validates it.
    void pack() override;
    // Takes effect at the next validation.
    void setFillParent(bool fillParent) override { fillParent_ = fillParent; }
    bool getFillParent() const { return fillParent_; }
    void layout() override {}

    // Validates; draws nothing.
    void draw(Batch &batch, float parentAlpha) override;

protected:
    void sizeChanged() override { invalidate(); }

private:
    bool needsLayout_ = true;
    bool fillParent_ = false;
    bool layoutEnabled_ = true;
};

} // namespace vuz
