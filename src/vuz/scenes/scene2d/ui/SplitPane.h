#pragma once
// Two widgets side by side (or the first above the second) with a handle between them that the user drags to
// move the division. The division is the split amount: the first widget's share of the length beside the
// handle, kept within a minimum and a maximum and within what the widgets' minimum sizes allow. Each widget
// is clipped to its own area.

#include <string>

#include "vuz/math/Rectangle.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/InputListener.h"
#include "vuz/scenes/scene2d/ui/WidgetGroup.h"

namespace vuz {

class Drawable;
class Skin;

class SplitPane : public WidgetGroup {
public:
    // The handle, drawn between the widgets; its minimum width (side by side) or height (stacked) is its
    // thickness.
    class SplitPaneStyle : public Object {
    public:
        SplitPaneStyle() = default;
        explicit SplitPaneStyle(Ref<Drawable> handle) : handle(std::move(handle)) {}
        // Shares the handle.
        explicit SplitPaneStyle(const SplitPaneStyle &style) : Object(), handle(style.handle) {}

        Ref<Drawable> handle;
    };

    // Drags the handle with one pointer at a time.
    class HandleDragListener : public InputListener {
    public:
        explicit HandleDragListener(SplitPane &pane) : pane_(pane) {}
        bool touchDown(InputEvent &event, float x, float y, int pointer, int button) override;
        void touchUp(InputEvent &event, float x, float y, int pointer, int button) override;
        void touchDragged(InputEvent &event, float x, float y, int pointer) override;
        bool mouseMoved(InputEvent &event, float x, float y) override;

        // -1 while no drag is under way.
        int draggingPointer = -1;

    private:
        SplitPane &pane_;
    };

    // Construction: the skin's style "default-vertical" or "default-horizontal", a named one, or a given one;
    // the pane takes its preferred size.
    SplitPane(const Ref<Actor> &firstWidget, const Ref<Actor> &secondWidget, bool vertical, const Ref<Skin> &skin);
    SplitPane(const Ref<Actor> &firstWidget, const Ref<Actor> &secondWidget, bool vertical, const Ref<Skin> &skin,
              const std::string &styleName);
    SplitPane(const Ref<Actor> &firstWidget, const Ref<Actor> &secondWidget, bool vertical,
              const Ref<SplitPaneStyle> &style);

    // "style cannot be null."
    virtual void setStyle(const Ref<SplitPaneStyle> &style);
    virtual const Ref<SplitPaneStyle> &getStyle() const { return style_; }
    virtual void setVertical(bool vertical);
    bool isVertical() const { return vertical_; }
    // Stored as given; the next layout clamps it.
    virtual void setSplitAmount(float splitAmount);
    float getSplitAmount() const { return splitAmount_; }
    // Keeps the split within the bounds and what the widgets' minimum sizes allow; when those cannot all be
    // met, the handle sits in the middle of the conflict.
    virtual void clampSplitAmount();
    float getMinSplitAmount() const { return minAmount_; }
    // Between 0 and 1, else "minAmount has to be >= 0 and <= 1" (a runtime error); no invalidation.
    virtual void setMinSplitAmount(float minAmount);
    float getMaxSplitAmount() const { return maxAmount_; }
    virtual void setMaxSplitAmount(float maxAmount);
    // The slots' widgets, children of the pane; null empties the slot.
    virtual void setFirstWidget(const Ref<Actor> &widget);
    virtual void setSecondWidget(const Ref<Actor> &widget);
    const Ref<Actor> &getFirstWidget() const { return firstWidget_; }
    const Ref<Actor> &getSecondWidget() const { return secondWidget_; }
    bool isCursorOverHandle() const { return cursorOverHandle_; }
    // The areas of the last layout, in the pane's coordinates.
    const Rectangle &getFirstWidgetBounds() const { return firstWidgetBounds_; }
    const Rectangle &getSecondWidgetBounds() const { return secondWidgetBounds_; }
    const Rectangle &getHandleBounds() const { return handleBounds_; }
    const Ref<HandleDragListener> &getHandleDragListener() const { return handleDragListener_; }

    // Layout and drawing
    void layout() override;
    float getPrefWidth() override;
    float getPrefHeight() override;
    float getMinWidth() override;
    float getMinHeight() override;
    // Nothing without a stage, which the clipping needs.
    void draw(Batch &batch, float parentAlpha) override;

    // Children come only through the two setters: "Use SplitPane#setWidget.".
    void addActor(const Ref<Actor> &actor) override;
    void addActorAt(int index, const Ref<Actor> &actor) override;
    void addActorBefore(const Actor *actorBefore, const Ref<Actor> &actor) override;
    bool removeActor(const Actor *actor);
    bool removeActor(const Actor *actor, bool unfocus) override;
    Ref<Actor> removeActorAt(int index, bool unfocus) override;
    void clearChildren(bool unfocus) override;
    using Group::clearChildren;

private:
    // The handle's thickness across the split.
    float handleThickness() const;
    void placeWidget(const Ref<Actor> &widget, const Rectangle &bounds);
    void drawClipped(Batch &batch, Stage &stage, Actor &widget, const Rectangle &bounds, float alpha);
    void setWidget(Ref<Actor> &slot, const Ref<Actor> &widget);

    Ref<SplitPaneStyle> style_;
    Ref<Actor> firstWidget_, secondWidget_;
    bool vertical_ = false;
    float splitAmount_ = 0.5f;
    float minAmount_ = 0;
    float maxAmount_ = 1;
    Rectangle firstWidgetBounds_, secondWidgetBounds_, handleBounds_;
    bool cursorOverHandle_ = false;
    Rectangle tempScissors_;
    Vector2 lastPoint_;
    Vector2 handlePosition_;
    Ref<HandleDragListener> handleDragListener_;
};

} // namespace vuz
