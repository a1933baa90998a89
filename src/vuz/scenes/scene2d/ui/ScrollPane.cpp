/*
 * Shows one child widget through a clipped window and scrolls it by wheel, knob drag, pan or
 * fling. Input listeners change the scroll position (the amounts), which act() moves on through
 * flings and spring-back; a separate visual position eases towards it, and draw() places widget
 * and knobs by that one. layout() decides which axes scroll and sets the window area, the maxima
 * and the bar bounds that the other methods read, so scrollTo() and draw() validate first. The
 * listeners are made in constructed(), not in the constructor, so code running before that must
 * expect a null flick listener.
 */
#include "vuz/scenes/scene2d/ui/ScrollPane.h"

#include <algorithm>
#include <cmath>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/glutils/ShapeRenderer.h"
#include "vuz/math/Interpolation.h"
#include "vuz/math/MathUtils.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/Cullable.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"

// Pairs each name with the style member of the same name; a drawable added to the style needs an
// entry here to be known by name, as well as one in the copy constructor.
VUZ_TYPE(vuz::ScrollPane::ScrollPaneStyle) {
    using T = vuz::ScrollPane::ScrollPaneStyle;
    type.nested()
        .constructor()
        .field("background", &T::background)
        .field("corner", &T::corner)
        .field("hScroll", &T::hScroll)
        .field("hScrollKnob", &T::hScrollKnob)
        .field("vScroll", &T::vScroll)
        .field("vScrollKnob", &T::vScrollKnob);
}

VUZ_TYPE(vuz::ScrollPane) {
    type.base<vuz::WidgetGroup>()
        .method("getStyle", &vuz::ScrollPane::getStyle)
        .method("setStyle", &vuz::ScrollPane::setStyle);
}

namespace vuz {

namespace {

// Passes the value through toInt so that knob offsets, knob lengths and widget positions land on
// whole units.
float whole(float value) {
    return static_cast<float>(toInt(value));
}

// Returns the same reference it was given, which lets the constructor check the style inside its
// initializer list, before anything reads it. Layout and drawing dereference style_ without a
// check of their own.
const Ref<ScrollPane::ScrollPaneStyle> &checkedStyle(const Ref<ScrollPane::ScrollPaneStyle> &style) {
    if (!style) throw ArgumentException("style cannot be null.");
    return style;
}

// The pane manages a single child through setActor(), so the public ways of adding a child end
// here. setActor() itself calls Group::addActor by its qualified name to get past these overrides.
[[noreturn]] void useSetWidget() {
    throw UnsupportedException("Use ScrollPane#setWidget.");
}

// The larger of the two drawables' minimum heights (or widths), 0 for a missing one.
float barHeight(const Drawable *knob, const Drawable *bar) {
    float height = knob ? knob->getMinHeight() : 0;
    return bar ? std::max(height, bar->getMinHeight()) : height;
}
float barWidth(const Drawable *knob, const Drawable *bar) {
    float width = knob ? knob->getMinWidth() : 0;
    return bar ? std::max(width, bar->getMinWidth()) : width;
}

} // namespace

// Copies the references, so both styles share the same drawables. The members are listed by hand:
// one missing from this list would stay null in the copy.
ScrollPane::ScrollPaneStyle::ScrollPaneStyle(const ScrollPaneStyle &style)
    : Object(), background(style.background), corner(style.corner), hScroll(style.hScroll),
      hScrollKnob(style.hScrollKnob), vScroll(style.vScroll), vScrollKnob(style.vScrollKnob) {}

// --- Listeners ---

bool ScrollPane::CaptureListener::touchDown(InputEvent &event, float x, float y, int pointer, int button) {
    ScrollPane &pane = pane_;
    // One pointer at a time may hold a knob; -1 means none does, and cancel() puts it back.
    if (pane.draggingPointer_ != -1) return false;
    // The button matters just for pointer 0; further pointers are accepted whatever button they
    // report.
    if (pointer == 0 && button != 0) return false;
    if (Stage *stage = pane.getStage()) stage->setScrollFocus(&pane);
    if (!pane.flickScroll_) pane.setScrollbarsVisible(true);
    // Fully faded bars can't be grabbed, so the touch goes on to the widget below them. Without
    // flick scrolling the line above has just made the bars visible, which is why it must come
    // before this test.
    if (pane.fadeAlpha_ == 0) return false;

    if (pane.scrollBarTouch_ && pane.scrollX_ && pane.hScrollBounds_.contains(x, y)) {
        // Stopping the event in the capture phase keeps a touch on the bar from reaching the
        // widget or the flick listener.
        event.stop();
        pane.setScrollbarsVisible(true);
        if (pane.hKnobBounds_.contains(x, y)) {
            pane.lastPoint_.set(x, y);
            handlePosition_ = pane.hKnobBounds_.x;
            pane.touchScrollH_ = true;
            pane.draggingPointer_ = pointer;
            return true;
        }
        // A touch on the bar beside the knob pages by one window width towards the touch.
        // draggingPointer_ stays -1, so dragging on from here moves nothing.
        pane.setScrollX(pane.amountX_ + pane.widgetArea_.width * (x < pane.hKnobBounds_.x ? -1 : 1));
        return true;
    }
    if (pane.scrollBarTouch_ && pane.scrollY_ && pane.vScrollBounds_.contains(x, y)) {
        event.stop();
        pane.setScrollbarsVisible(true);
        if (pane.vKnobBounds_.contains(x, y)) {
            pane.lastPoint_.set(x, y);
            handlePosition_ = pane.vKnobBounds_.y;
            pane.touchScrollV_ = true;
            pane.draggingPointer_ = pointer;
            return true;
        }
        // The signs are the reverse of the horizontal case: below the knob means further down the
        // widget, and the scroll amount grows downwards.
        pane.setScrollY(pane.amountY_ + pane.widgetArea_.height * (y < pane.vKnobBounds_.y ? 1 : -1));
        return true;
    }
    return false;
}

void ScrollPane::CaptureListener::touchDragged(InputEvent &, float x, float y, int pointer) {
    ScrollPane &pane = pane_;
    if (pointer != pane.draggingPointer_) return;
    if (pane.touchScrollH_) {
        // The handle position is kept unclamped and just the knob position taken from it is
        // limited. A pointer dragged 30 units past the end must therefore come back 30 units
        // before the knob moves again, and so stays at the same spot on the knob.
        handlePosition_ += x - pane.lastPoint_.x;
        const Rectangle &bar = pane.hScrollBounds_;
        float travel = bar.width - pane.hKnobBounds_.width;
        float knobX = std::min(bar.x + travel, std::max(bar.x, handlePosition_));
        // With a bar 100 long and a knob of 20 the travel is 80, so a knob 60 from the start
        // scrolls to 0.75. A knob as long as its bar has no travel, and the test avoids dividing
        // by zero.
        if (travel != 0) pane.setScrollPercentX((knobX - bar.x) / travel);
        pane.lastPoint_.set(x, y);
    } else if (pane.touchScrollV_) {
        handlePosition_ += y - pane.lastPoint_.y;
        const Rectangle &bar = pane.vScrollBounds_;
        float travel = bar.height - pane.vKnobBounds_.height;
        float knobY = std::min(bar.y + travel, std::max(bar.y, handlePosition_));
        // Inverted because the knob at the top of the bar, with the largest y, stands for a scroll
        // of 0.
        if (travel != 0) pane.setScrollPercentY(1 - (knobY - bar.y) / travel);
        pane.lastPoint_.set(x, y);
    }
}

void ScrollPane::CaptureListener::touchUp(InputEvent &, float, float, int pointer, int) {
    // Releases of other pointers are ignored, so a second finger lifting doesn't end the drag.
    if (pointer == pane_.draggingPointer_) pane_.cancel();
}

bool ScrollPane::CaptureListener::mouseMoved(InputEvent &, float, float) {
    // Keeps restarting the fade while the mouse moves over the pane; the false result leaves the
    // event unhandled for others.
    if (!pane_.flickScroll_) pane_.setScrollbarsVisible(true);
    return false;
}

void ScrollPane::FlickScrollListener::pan(InputEvent &, float, float, float deltaX, float deltaY) {
    ScrollPane &pane = pane_;
    pane.setScrollbarsVisible(true);
    // An axis that doesn't scroll contributes no movement, which also keeps it from triggering the
    // focus cancel below.
    if (!pane.scrollX_) deltaX = 0;
    if (!pane.scrollY_) deltaY = 0;
    // Screen y grows up, the scroll position down from the top.
    pane.scrollX(pane.amountX_ - deltaX);
    pane.scrollY(pane.amountY_ + deltaY);
    // Raw scrollX() and scrollY() followed by clamp(), rather than the setters, let a pan go
    // beyond the edge by the overscroll distance.
    pane.clamp();
    // Once the pane really moves, other listeners lose the touch, so a button under the finger
    // isn't clicked at the end of a pan.
    if (pane.cancelTouchFocus_ && (deltaX != 0 || deltaY != 0)) pane.cancelTouchFocus();
}

void ScrollPane::FlickScrollListener::fling(InputEvent &, float velocityX, float velocityY, int) {
    ScrollPane &pane = pane_;
    // Speeds of 150 or less don't count as a fling, judged for each axis on its own: 400 across
    // and 100 down flings sideways only.
    float vx = std::abs(velocityX) > 150 && pane.scrollX_ ? velocityX : 0;
    // Negated because act() subtracts the velocity from the amount, while a pan upwards has to
    // increase the vertical amount.
    float vy = std::abs(velocityY) > 150 && pane.scrollY_ ? -velocityY : 0;
    if (vx == 0 && vy == 0) return;
    if (pane.cancelTouchFocus_) pane.cancelTouchFocus();
    pane.fling(pane.flingTime_, vx, vy);
}

bool ScrollPane::FlickScrollListener::handle(Event &event) {
    auto *input = dynamic_cast<InputEvent *>(&event);
    if (ActorGestureListener::handle(event)) {
        // A new touch halts a running fling. Clearing the timer is enough, as act() reads the
        // velocities just while it is above zero.
        if (input && input->getType() == InputEvent::Type::touchDown) pane_.flingTimer_ = 0;
        return true;
    }
    // When something else takes over the touch, the drag flags and the gesture detector are reset;
    // otherwise the pane would go on believing it is being dragged.
    if (input && input->isTouchFocusCancel()) pane_.cancel();
    return false;
}

bool ScrollPane::ScrollListener::scrolled(InputEvent &, float, float, float amountX, float amountY) {
    ScrollPane &pane = pane_;
    pane.setScrollbarsVisible(true);
    // Returning false when neither axis scrolls leaves the wheel event to an enclosing actor.
    if (!pane.scrollX_ && !pane.scrollY_) return false;
    // A wheel of one axis scrolls a pane of the other.
    if (pane.scrollY_ && !pane.scrollX_ && amountY == 0) amountY = amountX;
    if (pane.scrollX_ && !pane.scrollY_ && amountX == 0) amountX = amountY;
    // The setters clamp to the plain range, so the wheel can't overscroll.
    pane.setScrollY(pane.amountY_ + pane.getMouseWheelY() * amountY);
    pane.setScrollX(pane.amountX_ + pane.getMouseWheelX() * amountX);
    return true;
}

// --- Construction ---

ScrollPane::ScrollPane(const Ref<Actor> &widget) : ScrollPane(widget, make<ScrollPaneStyle>()) {}

ScrollPane::ScrollPane(const Ref<Actor> &widget, const Ref<ScrollPaneStyle> &style) : style_(checkedStyle(style)) {
    setActor(widget);
    // The starting size, independent of the widget's; a parent layout or the caller may replace
    // it.
    setSize(150, 150);
}

ScrollPane::ScrollPane(const Ref<Actor> &widget, const Ref<Skin> &skin, const std::string &styleName)
    : ScrollPane(widget, skin->get<ScrollPaneStyle>(styleName)) {}

ScrollPane::~ScrollPane() {
    // A widget that others still reference outlives the pane, and its culling area points into a
    // member of this pane, so the pointer has to be cleared here.
    releaseWidget();
}

void ScrollPane::constructed() {
    WidgetGroup::constructed();
    addCaptureListener();
    // Kept in a member because later calls need this very object: to add or remove it, to ask its
    // detector about panning and to spare it in cancelTouchFocus().
    flickScrollListener_ = getFlickScrollListener();
    // A subclass may have switched flick scrolling off while it was being built.
    if (flickScroll_) addListener(flickScrollListener_);
    addScrollListener();
}

void ScrollPane::addCaptureListener() {
    Actor::addCaptureListener(make<CaptureListener>(*this));
}

Ref<ActorGestureListener> ScrollPane::getFlickScrollListener() {
    return make<FlickScrollListener>(*this);
}

void ScrollPane::addScrollListener() {
    addListener(make<ScrollListener>(*this));
}

// --- Interaction ---

void ScrollPane::setScrollbarsVisible(bool visible) {
    if (visible) {
        // fadeAlpha_ counts remaining fade time in seconds, not opacity from 0 to 1; draw()
        // divides it by fadeAlphaSeconds_.
        fadeAlpha_ = fadeAlphaSeconds_;
        fadeDelay_ = fadeDelaySeconds_;
    } else {
        fadeAlpha_ = 0;
        fadeDelay_ = 0;
    }
}

void ScrollPane::cancelTouchFocus() {
    Stage *stage = getStage();
    // The flick listener on this pane is named as the exception, so the pan that caused the call
    // carries on while the others are cancelled.
    if (stage) stage->cancelTouchFocusExcept(flickScrollListener_.get(), this);
}

void ScrollPane::cancel() {
    draggingPointer_ = -1;
    touchScrollH_ = false;
    touchScrollV_ = false;
    // The null check covers calls that come before constructed() has made the listener.
    if (flickScrollListener_) flickScrollListener_->getGestureDetector().cancel();
}

void ScrollPane::clamp() {
    if (!clamp_) return;
    // With a maximum of 300 and an overscroll distance of 50 the amount may run from -50 to 350;
    // without overscroll it stays within 0 to 300.
    scrollX(overscrollX_ ? MathUtils::clamp(amountX_, -overscrollDistance_, maxX_ + overscrollDistance_)
                         : MathUtils::clamp(amountX_, 0.0f, maxX_));
    scrollY(overscrollY_ ? MathUtils::clamp(amountY_, -overscrollDistance_, maxY_ + overscrollDistance_)
                         : MathUtils::clamp(amountY_, 0.0f, maxY_));
}

void ScrollPane::fling(float flingTime, float velocityX, float velocityY) {
    // Only records the fling; act() does the moving until the timer runs out. A positive velocity
    // lowers the scroll amount.
    flingTimer_ = flingTime;
    velocityX_ = velocityX;
    velocityY_ = velocityY;
}

bool ScrollPane::isPanning() const {
    return flickScrollListener_ && flickScrollListener_->getGestureDetector().isPanning();
}

// --- Style and widget ---

void ScrollPane::setStyle(const Ref<ScrollPaneStyle> &style) {
    style_ = checkedStyle(style);
    // The drawables' sizes enter the preferred size, so the parents have to be laid out again too.
    invalidateHierarchy();
}

void ScrollPane::setActor(const Ref<Actor> &actor) {
    // The pane can't be its own child.
    if (actor.get() == this) throw ArgumentException("widget cannot be the ScrollPane.");
    if (widget_) {
        // Holds the old widget across the swap, since releaseWidget() drops the pane's own
        // reference before the group removes it. A null actor just leaves the pane empty.
        Ref<Actor> old = widget_;
        releaseWidget();
        Group::removeActor(old.get(), true);
    }
    widget_ = actor;
    if (widget_) Group::addActor(widget_);
}

void ScrollPane::releaseWidget() {
    // Takes back the pointer to this pane's culling rectangle before letting go. The cast gives
    // null for a missing widget, and the group's child list isn't touched here: callers see to
    // that.
    if (auto *cullable = dynamic_cast<Cullable *>(widget_.get())) cullable->setCullingArea(nullptr);
    widget_ = nullptr;
}

void ScrollPane::addActor(const Ref<Actor> &) {
    useSetWidget();
}

void ScrollPane::addActorAt(int, const Ref<Actor> &) {
    useSetWidget();
}

void ScrollPane::addActorBefore(const Actor *, const Ref<Actor> &) {
    useSetWidget();
}

void ScrollPane::addActorAfter(const Actor *, const Ref<Actor> &) {
    useSetWidget();
}

bool ScrollPane::removeActor(const Actor *actor) {
    if (!actor) throw ArgumentException("actor cannot be null.");
    if (actor != widget_.get()) return false;
    // Goes through setActor(), which removes with unfocus set to true.
    setActor(nullptr);
    return true;
}

bool ScrollPane::removeActor(const Actor *actor, bool unfocus) {
    if (!actor) throw ArgumentException("actor cannot be null.");
    if (actor != widget_.get()) return false;
    // Keeps the actor alive after releaseWidget(), as the caller's raw pointer may not own it.
    Ref<Actor> removed = widget_;
    releaseWidget();
    return Group::removeActor(actor, unfocus);
}

Ref<Actor> ScrollPane::removeActorAt(int index, bool unfocus) {
    // Removes first and releases afterwards, so an index that the group rejects with an exception
    // leaves widget_ as it was.
    Ref<Actor> removed = Group::removeActorAt(index, unfocus);
    if (removed && removed == widget_) releaseWidget();
    return removed;
}

void ScrollPane::clearChildren(bool unfocus) {
    // Cleared before the children go, or widget_ would still refer to an actor that is no longer a
    // child.
    releaseWidget();
    WidgetGroup::clearChildren(unfocus);
}

// --- Scroll position ---

float ScrollPane::getMouseWheelX() const {
    // A quarter of the larger of 90% of the window and 10% of the scroll range, at most one
    // window. For a 200 wide window a range of 1000 gives 180 / 4 = 45, while a range of 10000
    // gives 250, cut to 200.
    return std::min(widgetArea_.width, std::max(widgetArea_.width * 0.9f, maxX_ * 0.1f) / 4);
}

float ScrollPane::getMouseWheelY() const {
    return std::min(widgetArea_.height, std::max(widgetArea_.height * 0.9f, maxY_ * 0.1f) / 4);
}

void ScrollPane::setScrollX(float pixels) {
    // Limits to the range without overscroll, unlike scrollX(), which the pan and the fling use
    // directly.
    scrollX(MathUtils::clamp(pixels, 0.0f, maxX_));
}

void ScrollPane::setScrollY(float pixels) {
    scrollY(MathUtils::clamp(pixels, 0.0f, maxY_));
}

void ScrollPane::updateVisualScroll() {
    // Jumps the shown position to the scroll position, so act() has nothing left to ease.
    visualAmountX_ = amountX_;
    visualAmountY_ = amountY_;
}

float ScrollPane::clampedPercent(float amount, float max) const {
    // Nothing to scroll counts as 0 and avoids a division by zero. The clamp below is needed for
    // overscroll: -20 out of 300 reports 0.
    if (max == 0) return 0;
    return MathUtils::clamp(amount / max, 0.0f, 1.0f);
}

float ScrollPane::getVisualScrollPercentX() const {
    return clampedPercent(visualAmountX_, maxX_);
}

float ScrollPane::getVisualScrollPercentY() const {
    return clampedPercent(visualAmountY_, maxY_);
}

float ScrollPane::getScrollPercentX() const {
    return clampedPercent(amountX_, maxX_);
}

void ScrollPane::setScrollPercentX(float percentX) {
    scrollX(maxX_ * MathUtils::clamp(percentX, 0.0f, 1.0f));
}

float ScrollPane::getScrollPercentY() const {
    return clampedPercent(amountY_, maxY_);
}

void ScrollPane::setScrollPercentY(float percentY) {
    // 0 is the top of the widget and 1 the bottom.
    scrollY(maxY_ * MathUtils::clamp(percentY, 0.0f, 1.0f));
}

void ScrollPane::scrollTo(float x, float y, float width, float height, bool centerHorizontal, bool centerVertical) {
    // The window area and the maxima come from layout(), so a pending layout must run before they
    // are read.
    validate();
    float areaWidth = widgetArea_.width, areaHeight = widgetArea_.height;
    float amountX = amountX_;
    if (centerHorizontal) {
        // For a window 100 wide, a rectangle at x 150 with width 30 gives 150 - 50 + 15 = 115,
        // which puts its middle in the window's middle.
        amountX = x - areaWidth / 2 + width / 2;
    } else {
        // Moves as little as possible: from amount 0 with a window of 100, a rectangle at 150 with
        // width 30 gives 80. The left edge is tested last, so it wins when the rectangle is wider
        // than the window.
        if (x + width > amountX + areaWidth) amountX = x + width - areaWidth;
        if (x < amountX) amountX = x;
    }
    scrollX(MathUtils::clamp(amountX, 0.0f, maxX_));

    // The position runs down from the widget's top: maxY - y is the rectangle's distance from it.
    float amountY = amountY_;
    if (centerVertical) {
        amountY = maxY_ - y + areaHeight / 2 - height / 2;
    } else {
        // The upper limit keeps the rectangle's top in view and the lower one its bottom. With a
        // maximum of 300, a window of 100 and a rectangle at y 50 with height 20, amount 0 becomes
        // 250, which shows widget y 50 to 150. Testing the lower limit last favours the bottom
        // edge of a rectangle taller than the window.
        if (amountY > maxY_ - y - height + areaHeight) amountY = maxY_ - y - height + areaHeight;
        if (amountY < maxY_ - y) amountY = maxY_ - y;
    }
    scrollY(MathUtils::clamp(amountY, 0.0f, maxY_));
}

float ScrollPane::getScrollBarHeight() const {
    // Depends on scrollX_ from the last layout; an axis that doesn't scroll takes no room.
    return scrollX_ ? barHeight(style_->hScrollKnob.get(), style_->hScroll.get()) : 0;
}

float ScrollPane::getScrollBarWidth() const {
    return scrollY_ ? barWidth(style_->vScrollKnob.get(), style_->vScroll.get()) : 0;
}

// --- Settings ---

void ScrollPane::setScrollingDisabled(bool x, bool y) {
    disableX_ = x;
    disableY_ = y;
    invalidate();
}

void ScrollPane::setupOverscroll(float distance, float speedMin, float speedMax) {
    overscrollDistance_ = distance;
    overscrollSpeedMin_ = speedMin;
    overscrollSpeedMax_ = speedMax;
}

void ScrollPane::setFadeScrollBars(bool fadeScrollBars) {
    if (fadeScrollBars_ == fadeScrollBars) return;
    fadeScrollBars_ = fadeScrollBars;
    // act() stops fading from now on, so bars already faded out have to be brought back here.
    // touchDown() also ignores bars whose fade value is 0.
    if (!fadeScrollBars) fadeAlpha_ = fadeAlphaSeconds_;
    invalidate();
}

void ScrollPane::setScrollbarsOnTop(bool scrollbarsOnTop) {
    scrollbarsOnTop_ = scrollbarsOnTop;
    invalidate();
}

void ScrollPane::setFlickScroll(bool flickScroll) {
    if (flickScroll_ == flickScroll) return;
    flickScroll_ = flickScroll;
    // Before constructed() there is no listener, and just the flag is kept; constructed() reads it
    // when it decides whether to add one.
    if (flickScrollListener_) {
        if (flickScroll)
            addListener(flickScrollListener_);
        else
            removeListener(flickScrollListener_);
    }
    invalidate();
}

void ScrollPane::setFlickScrollTapSquareSize(float halfTapSquareSize) {
    // Has no effect before constructed(), as the size lives in the listener's detector.
    if (flickScrollListener_) flickScrollListener_->getGestureDetector().setTapSquareSize(halfTapSquareSize);
}

// --- Per frame ---

void ScrollPane::act(float delta) {
    WidgetGroup::act(delta);
    bool panning = isPanning();
    bool animating = false;

    // The fade pauses while the user pans or holds a knob.
    if (fadeAlpha_ > 0 && fadeScrollBars_ && !panning && !touchScrollH_ && !touchScrollV_) {
        fadeDelay_ -= delta;
        // The alpha starts to drop once the delay is used up, and reaches 0 after
        // fadeAlphaSeconds_ more.
        if (fadeDelay_ <= 0) fadeAlpha_ = std::max(0.0f, fadeAlpha_ - delta);
        animating = true;
    }

    if (flingTimer_ > 0) {
        setScrollbarsVisible(true);
        // The fling slows linearly to a stop over its time.
        float alpha = flingTimer_ / flingTime_;
        // With half the time left, a velocity of 600 and a delta of 0.02, the step is 600 * 0.5 *
        // 0.02 = 6 units.
        scrollX(amountX_ - velocityX_ * alpha * delta);
        scrollY(amountY_ - velocityY_ * alpha * delta);
        clamp();
        // clamp() has just set the amount to the exact limit, which is what makes the equality
        // test work. At full overscroll that axis stops pushing, while the other may go on.
        if (amountX_ == -overscrollDistance_ || amountX_ >= maxX_ + overscrollDistance_) velocityX_ = 0;
        if (amountY_ == -overscrollDistance_ || amountY_ >= maxY_ + overscrollDistance_) velocityY_ = 0;
        flingTimer_ -= delta;
        if (flingTimer_ <= 0) {
            velocityX_ = 0;
            velocityY_ = 0;
        }
        animating = true;
    }

    // The shown position eases towards the scroll position, except while the finger or a fling moves it, or
    // while a knob drag moves the widget by less than a tenth of the window per unit of travel.
    bool smoothH =
        !touchScrollH_ || (scrollX_ && maxX_ / (hScrollBounds_.width - hKnobBounds_.width) > widgetArea_.width * 0.1f);
    bool smoothV = !touchScrollV_ ||
                   (scrollY_ && maxY_ / (vScrollBounds_.height - vKnobBounds_.height) > widgetArea_.height * 0.1f);
    // One axis that may not ease makes both jump. For a 200 wide window the limit is 20 per unit
    // of knob travel: a range of 5000 over a travel of 80 is 62.5 and eases, a range of 800 is 10
    // and follows the knob directly.
    if (smoothScrolling_ && flingTimer_ <= 0 && !panning && smoothH && smoothV) {
        if (visualAmountX_ != amountX_) {
            // The step is 7 times the gap per second but at least 200 units per second, so the end
            // isn't approached forever. At a delta of 0.01 a gap of 100 moves 7 and a gap of 10
            // moves 2; the min and max against the target prevent overshooting.
            if (visualAmountX_ < amountX_)
                visualScrollX(std::min(amountX_, visualAmountX_ +
                                                     std::max(200 * delta, (amountX_ - visualAmountX_) * 7 * delta)));
            else
                visualScrollX(std::max(amountX_, visualAmountX_ -
                                                     std::max(200 * delta, (visualAmountX_ - amountX_) * 7 * delta)));
            animating = true;
        }
        if (visualAmountY_ != amountY_) {
            if (visualAmountY_ < amountY_)
                visualScrollY(std::min(amountY_, visualAmountY_ +
                                                     std::max(200 * delta, (amountY_ - visualAmountY_) * 7 * delta)));
            else
                visualScrollY(std::max(amountY_, visualAmountY_ -
                                                     std::max(200 * delta, (visualAmountY_ - amountY_) * 7 * delta)));
            animating = true;
        }
    } else {
        if (visualAmountX_ != amountX_) visualScrollX(amountX_);
        if (visualAmountY_ != amountY_) visualScrollY(amountY_);
    }

    // Spring back from an overscroll, faster the further out.
    if (!panning) {
        float speedRange = overscrollSpeedMax_ - overscrollSpeedMin_;
        if (overscrollX_ && scrollX_) {
            if (amountX_ < 0) {
                setScrollbarsVisible(true);
                // The speed runs linearly from the minimum at the edge to the maximum at full
                // distance. With speeds of 30 and 200 and a distance of 50, an amount of -25
                // returns at 30 + 170 * 25 / 50 = 115 units per second.
                scrollX(amountX_ + (overscrollSpeedMin_ + speedRange * -amountX_ / overscrollDistance_) * delta);
                // A long frame may carry the amount past the edge; it is set on the edge rather
                // than left inside the range.
                if (amountX_ > 0) scrollX(0);
                animating = true;
            } else if (amountX_ > maxX_) {
                setScrollbarsVisible(true);
                scrollX(amountX_ -
                        (overscrollSpeedMin_ + speedRange * (amountX_ - maxX_) / overscrollDistance_) * delta);
                if (amountX_ < maxX_) scrollX(maxX_);
                animating = true;
            }
        }
        if (overscrollY_ && scrollY_) {
            if (amountY_ < 0) {
                setScrollbarsVisible(true);
                scrollY(amountY_ + (overscrollSpeedMin_ + speedRange * -amountY_ / overscrollDistance_) * delta);
                if (amountY_ > 0) scrollY(0);
                animating = true;
            } else if (amountY_ > maxY_) {
                setScrollbarsVisible(true);
                scrollY(amountY_ -
                        (overscrollSpeedMin_ + speedRange * (amountY_ - maxY_) / overscrollDistance_) * delta);
                if (amountY_ < maxY_) scrollY(maxY_);
                animating = true;
            }
        }
    }

    if (animating) {
        Stage *stage = getStage();
        // Where frames are drawn on request, the animation would stall without asking for the next
        // one.
        if (stage && stage->getActionsRequestRendering() && Vuz::graphics) Vuz::graphics->requestRendering();
    }
}

void ScrollPane::layout() {
    const ScrollPaneStyle &style = *style_;
    const Drawable *bg = style.background.get();
    float bgLeft = 0, bgRight = 0, bgTop = 0, bgBottom = 0;
    if (bg) {
        bgLeft = bg->getLeftWidth();
        bgRight = bg->getRightWidth();
        bgTop = bg->getTopHeight();
        bgBottom = bg->getBottomHeight();
    }
    float width = getWidth(), height = getHeight();
    widgetArea_.set(bgLeft, bgBottom, width - bgLeft - bgRight, height - bgTop - bgBottom);
    // The code below dereferences the widget; an empty pane gets just its window area.
    if (!widget_) return;

    float scrollbarHeight = barHeight(style.hScrollKnob.get(), style.hScroll.get());
    float scrollbarWidth = barWidth(style.vScrollKnob.get(), style.vScroll.get());

    float widgetWidth, widgetHeight;
    // A widget with a layout is measured by its preferred size and resized further down; another
    // actor counts with the size it has and keeps it.
    if (auto *layout = dynamic_cast<Layout *>(widget_.get())) {
        widgetWidth = layout->getPrefWidth();
        widgetHeight = layout->getPrefHeight();
    } else {
        widgetWidth = widget_->getWidth();
        widgetHeight = widget_->getHeight();
    }

    // Forcing an axis overrides disabling it as far as the flag goes.
    scrollX_ = forceScrollX_ || (widgetWidth > widgetArea_.width && !disableX_);
    scrollY_ = forceScrollY_ || (widgetHeight > widgetArea_.height && !disableY_);

    // Bars beside the widget take room from the window, which may make the other axis scroll too.
    if (!scrollbarsOnTop_) {
        if (scrollY_) {
            widgetArea_.width -= scrollbarWidth;
            if (!vScrollOnRight_) widgetArea_.x += scrollbarWidth;
            // Example: a 100 by 100 window with bars 10 thick and a widget 95 by 200. The vertical
            // bar leaves a width of 90, 95 no longer fits, and the horizontal axis scrolls as
            // well.
            if (!scrollX_ && widgetWidth > widgetArea_.width && !disableX_) scrollX_ = true;
        }
        if (scrollX_) {
            widgetArea_.height -= scrollbarHeight;
            if (hScrollOnBottom_) widgetArea_.y += scrollbarHeight;
            // The mirror case, a widget 200 by 95. scrollY_ was still false above, so the vertical
            // bar's width is taken here for the first time and not twice.
            if (!scrollY_ && widgetHeight > widgetArea_.height && !disableY_) {
                scrollY_ = true;
                widgetArea_.width -= scrollbarWidth;
                if (!vScrollOnRight_) widgetArea_.x += scrollbarWidth;
            }
        }
    }

    // The widget fills at least the window. On a disabled axis it gets exactly the window's size,
    // which makes the maximum below 0.
    widgetWidth = disableX_ ? widgetArea_.width : std::max(widgetArea_.width, widgetWidth);
    widgetHeight = disableY_ ? widgetArea_.height : std::max(widgetArea_.height, widgetHeight);
    maxX_ = widgetWidth - widgetArea_.width;
    maxY_ = widgetHeight - widgetArea_.height;
    // Content that shrank may leave the old amount beyond the new maximum. This must come before
    // the knobs are placed, since they use the scroll percentage.
    scrollX(MathUtils::clamp(amountX_, 0.0f, maxX_));
    scrollY(MathUtils::clamp(amountY_, 0.0f, maxY_));

    if (scrollX_) {
        if (const Drawable *knob = style.hScrollKnob.get()) {
            float boundsX = scrollbarsOnTop_ ? bgLeft : widgetArea_.x;
            float boundsY = hScrollOnBottom_ ? bgBottom : height - bgTop - scrollbarHeight;
            hScrollBounds_.set(boundsX, boundsY, widgetArea_.width, scrollbarHeight);
            if (scrollY_ && scrollbarsOnTop_) {
                // Bars on top don't shrink the window, so where both show, each gives up the
                // corner square to avoid crossing the other.
                hScrollBounds_.width -= scrollbarWidth;
                if (!vScrollOnRight_) hScrollBounds_.x += scrollbarWidth;
            }
            // The knob's share of the bar is the window's share of the widget: a bar of 200 for a
            // window of 200 and a widget of 800 gives 50, but not less than the drawable's
            // minimum.
            hKnobBounds_.width =
                variableSizeKnobs_
                    ? std::max(knob->getMinWidth(), whole(hScrollBounds_.width * widgetArea_.width / widgetWidth))
                    : knob->getMinWidth();
            // A zero width marks the bar as hidden, which drawScrollBars() tests for.
            if (hKnobBounds_.width > widgetWidth) hKnobBounds_.width = 0;
            hKnobBounds_.height = knob->getMinHeight();
            hKnobBounds_.x =
                hScrollBounds_.x + whole((hScrollBounds_.width - hKnobBounds_.width) * getScrollPercentX());
            hKnobBounds_.y = hScrollBounds_.y;
        } else {
            // Without a knob drawable the bar has no area, so it is neither drawn nor hit. The
            // bounds of an axis that doesn't scroll aren't reset, so scrollX_ has to be tested
            // before using them.
            hScrollBounds_.set(0, 0, 0, 0);
            hKnobBounds_.set(0, 0, 0, 0);
        }
    }
    if (scrollY_) {
        if (const Drawable *knob = style.vScrollKnob.get()) {
            float boundsX = vScrollOnRight_ ? width - bgRight - scrollbarWidth : bgLeft;
            float boundsY = scrollbarsOnTop_ ? bgBottom : widgetArea_.y;
            vScrollBounds_.set(boundsX, boundsY, scrollbarWidth, widgetArea_.height);
            if (scrollX_ && scrollbarsOnTop_) {
                vScrollBounds_.height -= scrollbarHeight;
                if (hScrollOnBottom_) vScrollBounds_.y += scrollbarHeight;
            }
            vKnobBounds_.width = knob->getMinWidth();
            vKnobBounds_.height =
                variableSizeKnobs_
                    ? std::max(knob->getMinHeight(), whole(vScrollBounds_.height * widgetArea_.height / widgetHeight))
                    : knob->getMinHeight();
            if (vKnobBounds_.height > widgetHeight) vKnobBounds_.height = 0;
            // Aligned by the knob's own width, which may be less than the bar's.
            vKnobBounds_.x = vScrollOnRight_ ? width - bgRight - knob->getMinWidth() : bgLeft;
            vKnobBounds_.y =
                vScrollBounds_.y + whole((vScrollBounds_.height - vKnobBounds_.height) * (1 - getScrollPercentY()));
        } else {
            vScrollBounds_.set(0, 0, 0, 0);
            vKnobBounds_.set(0, 0, 0, 0);
        }
    }

    updateWidgetPosition();
    if (auto *layout = dynamic_cast<Layout *>(widget_.get())) {
        widget_->setSize(widgetWidth, widgetHeight);
        // Lays out the widget's content at its new size straight away, before it is drawn.
        layout->validate();
    }
}

void ScrollPane::updateWidgetPosition() {
    float x = widgetArea_.x - (scrollX_ ? whole(visualAmountX_) : 0);
    // With the window at 0, a height of 100 and a widget of 400, the maximum is 300: a shown
    // amount of 0 gives y -300, the widget's top at the window's top, and 300 gives y 0.
    float y = widgetArea_.y - whole(scrollY_ ? maxY_ - visualAmountY_ : maxY_);
    widget_->setPosition(x, y);
    if (auto *cullable = dynamic_cast<Cullable *>(widget_.get())) {
        // The window expressed in the widget's own coordinates. The widget is given a pointer to
        // this member, so it must stay valid until releaseWidget() clears it.
        widgetCullingArea_.set(widgetArea_.x - x, widgetArea_.y - y, widgetArea_.width, widgetArea_.height);
        cullable->setCullingArea(&widgetCullingArea_);
    }
}

void ScrollPane::draw(Batch &batch, float parentAlpha) {
    if (!widget_) return;
    validate();
    applyTransform(batch, computeTransform());

    // The knobs follow the shown position.
    if (scrollX_)
        hKnobBounds_.x =
            hScrollBounds_.x + whole((hScrollBounds_.width - hKnobBounds_.width) * getVisualScrollPercentX());
    if (scrollY_)
        vKnobBounds_.y =
            vScrollBounds_.y + whole((vScrollBounds_.height - vKnobBounds_.height) * (1 - getVisualScrollPercentY()));
    // Needed each frame because the shown position changes without a new layout.
    updateWidgetPosition();

    const Color &color = getColor();
    float alpha = color.a * parentAlpha;
    if (style_->background) {
        batch.setColor(color.r, color.g, color.b, alpha);
        style_->background->draw(batch, 0, 0, getWidth(), getHeight());
    }
    // What is batched so far must be drawn before the clip applies, and the children below before
    // it ends; otherwise the wrong clip would be in force when they reach the screen.
    batch.flush();
    // A false result means there is nothing to clip to, so the children are skipped, and clipEnd()
    // must not be called.
    if (clipBegin(widgetArea_.x, widgetArea_.y, widgetArea_.width, widgetArea_.height)) {
        drawChildren(batch, parentAlpha);
        batch.flush();
        clipEnd();
    }

    batch.setColor(color.r, color.g, color.b, alpha);
    // The remaining fade time becomes a fraction from 0 to 1, shaped by the fade curve; the
    // background above isn't affected.
    if (fadeScrollBars_) alpha *= Interpolation::fade()->apply(fadeAlpha_ / fadeAlphaSeconds_);
    drawScrollBars(batch, color.r, color.g, color.b, alpha);
    resetTransform(batch);
}

void ScrollPane::drawScrollBars(Batch &batch, float r, float g, float b, float a) {
    if (a <= 0) return;
    batch.setColor(r, g, b, a);
    const ScrollPaneStyle &style = *style_;
    bool x = scrollX_ && hKnobBounds_.width > 0;
    bool y = scrollY_ && vKnobBounds_.height > 0;
    // Fills the square between the ends of the two bars, so it is needed just when both are shown.
    if (x && y && style.corner)
        style.corner->draw(batch, hScrollBounds_.x + hScrollBounds_.width, hScrollBounds_.y, vScrollBounds_.width,
                           hScrollBounds_.height);
    auto drawIn = [&](const Ref<Drawable> &drawable, const Rectangle &bounds) {
        if (drawable) drawable->draw(batch, bounds.x, bounds.y, bounds.width, bounds.height);
    };
    if (x) {
        drawIn(style.hScroll, hScrollBounds_);
        drawIn(style.hScrollKnob, hKnobBounds_);
    }
    if (y) {
        drawIn(style.vScroll, vScrollBounds_);
        drawIn(style.vScrollKnob, vKnobBounds_);
    }
}

void ScrollPane::drawDebug(ShapeRenderer &shapes) {
    // Drawn before the pane's transform is applied, unlike the children.
    drawDebugBounds(shapes);
    applyTransform(shapes, computeTransform());
    if (clipBegin(widgetArea_.x, widgetArea_.y, widgetArea_.width, widgetArea_.height)) {
        drawDebugChildren(shapes);
        shapes.flush();
        clipEnd();
    }
    resetTransform(shapes);
}

Actor *ScrollPane::hit(float x, float y, bool touchable) {
    // Parts of the widget outside the pane are clipped away and must not receive touches.
    if (x < 0 || x >= getWidth() || y < 0 || y >= getHeight()) return nullptr;
    if (touchable && getTouchable() == Touchable::enabled && isVisible()) {
        // While a knob is dragged, its bar belongs to the pane and not to the widget lying beneath
        // it.
        if (touchScrollH_ && hScrollBounds_.contains(x, y)) return this;
        if (touchScrollV_ && vScrollBounds_.contains(x, y)) return this;
    }
    return WidgetGroup::hit(x, y, touchable);
}

float ScrollPane::getPrefWidth() {
    float width = 0;
    if (auto *layout = dynamic_cast<Layout *>(widget_.get()))
        width = layout->getPrefWidth();
    else if (widget_)
        width = widget_->getWidth();
    // The background's borders are added around the widget, and its minimum width is the lower
    // bound for the two together.
    if (const Drawable *bg = style_->background.get())
        width = std::max(width + bg->getLeftWidth() + bg->getRightWidth(), bg->getMinWidth());
    // Uses the flag of the last layout, so the vertical bar adds nothing before a first layout has
    // found that it is needed.
    if (scrollY_) width += barWidth(style_->vScrollKnob.get(), style_->vScroll.get());
    return width;
}

float ScrollPane::getPrefHeight() {
    float height = 0;
    if (auto *layout = dynamic_cast<Layout *>(widget_.get()))
        height = layout->getPrefHeight();
    else if (widget_)
        height = widget_->getHeight();
    if (const Drawable *bg = style_->background.get())
        height = std::max(height + bg->getTopHeight() + bg->getBottomHeight(), bg->getMinHeight());
    if (scrollX_) height += barHeight(style_->hScrollKnob.get(), style_->hScroll.get());
    return height;
}

} // namespace vuz
