#pragma once
// The layout protocol of widgets and widget groups: sizes they ask for, and layout that is redone when
// invalidated.

namespace vuz {

class Layout {
public:
    virtual ~Layout() = default;

    virtual void layout() = 0;
    // Marks this actor as needing layout.
    virtual void invalidate() = 0;
    // Invalidates this actor and its ascendants that take part in layout.
    virtual void invalidateHierarchy() = 0;
    // Lays the actor out when it needs it.
    virtual void validate() = 0;
    // Sizes the actor to its preferred size and validates it.
    virtual void pack() = 0;
    virtual void setFillParent(bool fillParent) = 0;
    virtual void setLayoutEnabled(bool enabled) = 0;

    virtual float getMinWidth() = 0;
    virtual float getMinHeight() = 0;
    virtual float getPrefWidth() = 0;
    virtual float getPrefHeight() = 0;
    // 0 means no maximum.
    virtual float getMaxWidth() = 0;
    virtual float getMaxHeight() = 0;
};

} // namespace vuz
