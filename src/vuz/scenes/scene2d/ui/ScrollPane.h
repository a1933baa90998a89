#pragma once
// Shows one child widget through a window and lets the user move it: by dragging it (a decaying fling and an
// elastic overscroll that springs back), by dragging or tapping the scroll bars, and by the mouse wheel; code
// scrolls by position, percentage or target rectangle. What is shown follows the scroll position smoothly and
// the bars fade out when idle; all of it runs on the frame delta. Panning cancels the touches that actors
// inside had taken, so a drag that starts on a button scrolls instead of pressing it.

#include <string>

#include "vuz/math/Rectangle.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/InputListener.h"
#include "vuz/scenes/scene2d/ui/WidgetGroup.h"
#include "vuz/scenes/scene2d/utils/ActorGestureListener.h"

namespace vuz {

class Drawable;
class Skin;

class ScrollPane : public WidgetGroup {
public:
    // The drawables of the pane, each may be null; shared by the panes that use it.
    class ScrollPaneStyle : public Object {
    public:
        ScrollPaneStyle() = default;
        ScrollPaneStyle(Ref<Drawable> background, Ref<Drawable> hScroll, Ref<Drawable> hScrollKnob,
                        Ref<Drawable> vScroll, Ref<Drawable> vScrollKnob)
            : background(std::move(background)), hScroll(std::move(hScroll)), hScrollKnob(std::move(hScrollKnob)),
              vScroll(std::move(vScroll)), vScrollKnob(std::move(vScrollKnob)) {}
        // All six shared.
        explicit ScrollPaneStyle(const ScrollPaneStyle &style);

        Ref<Drawable> background, corner, hScroll, hScrollKnob, vScroll, vScrollKnob;
    };

    // Scroll focus, bar taps and knob dragging; a capture listener, so it sees touches before the widget does.
    class CaptureListener : public InputListener {
    public:
        explicit CaptureListener(ScrollPane &pane) : pane_(pane) {}
        bool touchDown(InputEvent &event, float x, float y, int pointer, int button) override;
        void touchDragged(InputEvent &event, float x, float y, int pointer) override;
        void touchUp(InputEvent &event, float x, float y, int pointer, int button) override;
        bool mouseMoved(InputEvent &event, float x, float y) override;

    private:
        ScrollPane &pane_;
        // The knob position of a drag, not kept within the bar, so the knob waits for the pointer to come back.
        float handlePosition_ = 0;
    };

    // Pans and flings the widget.
    class FlickScrollListener : public ActorGestureListener {
    public:
        explicit FlickScrollListener(ScrollPane &pane) : pane_(pane) {}
        void pan(InputEvent &event, float x, float y, float deltaX, float deltaY) override;
        void fling(InputEvent &event, float velocityX, float velocityY, int button) override;
        // A touch down stops a running fling; a cancelled touch focus ends the pane's interactions.
        bool handle(Event &event) override;

    private:
        ScrollPane &pane_;
    };

    // The mouse wheel.
    class ScrollListener : public InputListener {
    public:
        explicit ScrollListener(ScrollPane &pane) : pane_(pane) {}
        bool scrolled(InputEvent &event, float x, float y, float amountX, float amountY) override;

    private:
        ScrollPane &pane_;
    };

    // Construction: an empty style, a given one ("style cannot be null."), or the skin's named style. The
    // pane is 150 x 150; its listeners are made by the hooks below once the object is complete.
    explicit ScrollPane(const Ref<Actor> &widget);
    ScrollPane(const Ref<Actor> &widget, const Ref<ScrollPaneStyle> &style);
    ScrollPane(const Ref<Actor> &widget, const Ref<Skin> &skin, const std::string &styleName = "default");
    ~ScrollPane() override;

    // Listener hooks, called once when the pane is made; getFlickScrollListener makes a new one every call.
    virtual void addCaptureListener();
    virtual Ref<ActorGestureListener> getFlickScrollListener();
    virtual void addScrollListener();
    using Actor::addCaptureListener;

    // Interaction
    // Shown: the bars are at full strength and the fade restarts; hidden: at once.
    virtual void setScrollbarsVisible(bool visible);
    // Cancels every touch focus on the stage but the pane's own flick listener's.
    virtual void cancelTouchFocus();
    // Ends the knob drag and the flick gesture (a running fling goes on).
    virtual void cancel();
    // Keeps the position within its range (with the overscroll distance where overscroll is on), when clamping.
    virtual void clamp();
    virtual void fling(float flingTime, float velocityX, float velocityY);

    // Style and widget
    virtual void setStyle(const Ref<ScrollPaneStyle> &style);
    virtual const Ref<ScrollPaneStyle> &getStyle() const { return style_; }
    // The only child; "widget cannot be the ScrollPane.".
    virtual void setActor(const Ref<Actor> &actor);
    virtual const Ref<Actor> &getActor() const { return widget_; }
    void setWidget(const Ref<Actor> &widget) { setActor(widget); }
    const Ref<Actor> &getWidget() const { return widget_; }

    // Scroll position: x from the left, y from the top of the widget. The hooks set it unchecked; every
    // change of the position goes through them.
    virtual void scrollX(float pixelsX) { amountX_ = pixelsX; }
    virtual void scrollY(float pixelsY) { amountY_ = pixelsY; }
    virtual void visualScrollX(float pixelsX) { visualAmountX_ = pixelsX; }
    virtual void visualScrollY(float pixelsY) { visualAmountY_ = pixelsY; }
    // One wheel step.
    float getMouseWheelX() const;
    float getMouseWheelY() const;
    void setScrollX(float pixels);
    float getScrollX() const { return amountX_; }
    void setScrollY(float pixels);
    float getScrollY() const { return amountY_; }
    // The shown position jumps to the scroll position.
    virtual void updateVisualScroll();
    float getVisualScrollX() const { return scrollX_ ? visualAmountX_ : 0; }
    float getVisualScrollY() const { return scrollY_ ? visualAmountY_ : 0; }
    float getVisualScrollPercentX() const;
    float getVisualScrollPercentY() const;
    float getScrollPercentX() const;
    void setScrollPercentX(float percentX);
    float getScrollPercentY() const;
    void setScrollPercentY(float percentY);
    // Makes the rectangle (widget coordinates, y up) visible, optionally centred on an axis.
    void scrollTo(float x, float y, float width, float height) { scrollTo(x, y, width, height, false, false); }
    virtual void scrollTo(float x, float y, float width, float height, bool centerHorizontal, bool centerVertical);
    float getMaxX() const { return maxX_; }
    float getMaxY() const { return maxY_; }
    float getScrollBarHeight() const;
    float getScrollBarWidth() const;
    // The window's size.
    float getScrollWidth() const { return widgetArea_.width; }
    float getScrollHeight() const { return widgetArea_.height; }
    bool isScrollX() const { return scrollX_; }
    bool isScrollY() const { return scrollY_; }
    bool isLeftEdge() const { return !scrollX_ || amountX_ <= 0; }
    bool isRightEdge() const { return !scrollX_ || amountX_ >= maxX_; }
    bool isTopEdge() const { return !scrollY_ || amountY_ <= 0; }
    bool isBottomEdge() const { return !scrollY_ || amountY_ >= maxY_; }
    bool isDragging() const { return draggingPointer_ != -1; }
    bool isPanning() const;
    bool isFlinging() const { return flingTimer_ > 0; }
    void setVelocityX(float velocityX) { velocityX_ = velocityX; }
    float getVelocityX() const { return velocityX_; }
    void setVelocityY(float velocityY) { velocityY_ = velocityY; }
    float getVelocityY() const { return velocityY_; }
    // The window, the bars and their knobs of the last layout (knobs follow the shown position when drawn).
    const Rectangle &getWidgetArea() const { return widgetArea_; }
    const Rectangle &getHScrollBounds() const { return hScrollBounds_; }
    const Rectangle &getHKnobBounds() const { return hKnobBounds_; }
    const Rectangle &getVScrollBounds() const { return vScrollBounds_; }
    const Rectangle &getVKnobBounds() const { return vKnobBounds_; }

    // Settings; only those that change the layout invalidate.
    void setScrollingDisabled(bool x, bool y);
    bool isScrollingDisabledX() const { return disableX_; }
    bool isScrollingDisabledY() const { return disableY_; }
    void setOverscroll(bool overscrollX, bool overscrollY) {
        overscrollX_ = overscrollX;
        overscrollY_ = overscrollY;
    }
    // Distance in units; spring-back speeds in units per second at no and at full overshoot.
    void setupOverscroll(float distance, float speedMin, float speedMax);
    float getOverscrollDistance() const { return overscrollDistance_; }
    void setForceScroll(bool x, bool y) {
        forceScrollX_ = x;
        forceScrollY_ = y;
    }
    bool isForceScrollX() const { return forceScrollX_; }
    bool isForceScrollY() const { return forceScrollY_; }
    void setFlingTime(float flingTime) { flingTime_ = flingTime; }
    void setClamp(bool clamp) { clamp_ = clamp; }
    void setScrollBarPositions(bool bottom, bool right) {
        hScrollOnBottom_ = bottom;
        vScrollOnRight_ = right;
    }
    // Turning fading off shows the bars at full strength at once.
    void setFadeScrollBars(bool fadeScrollBars);
    void setupFadeScrollBars(float fadeAlphaSeconds, float fadeDelaySeconds) {
        fadeAlphaSeconds_ = fadeAlphaSeconds;
        fadeDelaySeconds_ = fadeDelaySeconds;
    }
    bool getFadeScrollBars() const { return fadeScrollBars_; }
    void setScrollBarTouch(bool scrollBarTouch) { scrollBarTouch_ = scrollBarTouch; }
    void setSmoothScrolling(bool smoothScrolling) { smoothScrolling_ = smoothScrolling; }
    void setScrollbarsOnTop(bool scrollbarsOnTop);
    bool getVariableSizeKnobs() const { return variableSizeKnobs_; }
    void setVariableSizeKnobs(bool variableSizeKnobs) { variableSizeKnobs_ = variableSizeKnobs; }
    void setCancelTouchFocus(bool cancelTouchFocus) { cancelTouchFocus_ = cancelTouchFocus; }
    // Adds or removes the flick listener.
    void setFlickScroll(bool flickScroll);
    void setFlickScrollTapSquareSize(float halfTapSquareSize);

    // Group and layout overrides
    void act(float delta) override;
    void layout() override;
    void draw(Batch &batch, float parentAlpha) override;
    void drawDebug(ShapeRenderer &shapes) override;
    virtual void drawScrollBars(Batch &batch, float r, float g, float b, float a);
    // The pane itself over the bar of a running knob drag, so the drag keeps its bar.
    Actor *hit(float x, float y, bool touchable) override;
    float getPrefWidth() override;
    float getPrefHeight() override;
    float getMinWidth() override { return 0; }
    float getMinHeight() override { return 0; }

    // Children come only through setActor: "Use ScrollPane#setWidget.".
    void addActor(const Ref<Actor> &actor) override;
    void addActorAt(int index, const Ref<Actor> &actor) override;
    void addActorBefore(const Actor *actorBefore, const Ref<Actor> &actor) override;
    void addActorAfter(const Actor *actorAfter, const Ref<Actor> &actor) override;
    bool removeActor(const Actor *actor);
    bool removeActor(const Actor *actor, bool unfocus) override;
    Ref<Actor> removeActorAt(int index, bool unfocus) override;
    void clearChildren(bool unfocus) override;
    using Group::clearChildren;

protected:
    void constructed() override;

private:
    void updateWidgetPosition();
    // Forgets the widget, which no longer reads the pane's culling area.
    void releaseWidget();
    float clampedPercent(float amount, float max) const;

    Ref<ScrollPaneStyle> style_;
    Ref<Actor> widget_;
    Rectangle widgetArea_;
    Rectangle hScrollBounds_, hKnobBounds_;
    Rectangle vScrollBounds_, vKnobBounds_;
    Rectangle widgetCullingArea_;
    Ref<ActorGestureListener> flickScrollListener_;
    bool scrollX_ = false, scrollY_ = false;
    bool vScrollOnRight_ = true;
    bool hScrollOnBottom_ = true;
    float amountX_ = 0, amountY_ = 0;
    float visualAmountX_ = 0, visualAmountY_ = 0;
    float maxX_ = 0, maxY_ = 0;
    bool touchScrollH_ = false, touchScrollV_ = false;
    Vector2 lastPoint_;
    bool fadeScrollBars_ = true;
    bool smoothScrolling_ = true;
    bool scrollBarTouch_ = true;
    float fadeAlpha_ = 0;
    float fadeAlphaSeconds_ = 1;
    float fadeDelay_ = 0;
    float fadeDelaySeconds_ = 1;
    bool cancelTouchFocus_ = true;
    bool flickScroll_ = true;
    float flingTime_ = 1;
    float flingTimer_ = 0;
    float velocityX_ = 0, velocityY_ = 0;
    bool overscrollX_ = true, overscrollY_ = true;
    float overscrollDistance_ = 50;
    float overscrollSpeedMin_ = 30;
    float overscrollSpeedMax_ = 200;
    bool forceScrollX_ = false, forceScrollY_ = false;
    bool disableX_ = false, disableY_ = false;
    bool clamp_ = true;
    bool scrollbarsOnTop_ = false;
    bool variableSizeKnobs_ = true;
    int draggingPointer_ = -1;
};

} // namespace vuz
