/*
 * Divides the pane between two child actors with a draggable handle in between. splitAmount_ links
 * the parts: the drag listener or a setter writes it and invalidates the pane, then layout()
 * clamps it and turns it into three rectangles for the widgets and the handle. Drawing clips to
 * those rectangles, and touchDown and mouseMoved test the handle's. The two slots mirror the
 * group's child list, so each way of removing a child also empties its slot, and the general ways
 * of adding one throw.
 */
#include "vuz/scenes/scene2d/ui/SplitPane.h"

#include <algorithm>

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/scenes/scene2d/utils/ScissorStack.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/VuzRuntimeException.h"

VUZ_TYPE(vuz::SplitPane::SplitPaneStyle) {
    type.nested().constructor().field("handle", &vuz::SplitPane::SplitPaneStyle::handle);
}

VUZ_TYPE(vuz::SplitPane) {
    type.base<vuz::WidgetGroup>()
        .method("getStyle", &vuz::SplitPane::getStyle)
        .method("setStyle", &vuz::SplitPane::setStyle);
}

namespace vuz {

namespace {

// Shared by the add overrides, which would otherwise let in a child that belongs to neither slot
// and so gets no area and is not drawn.
[[noreturn]] void splitPaneUseSetWidget() {
    throw UnsupportedException("Use SplitPane#setWidget.");
}

// A widget's preferred (or minimum) size on an axis: its layout size, else its current size (preferred) or 0
// (minimum); 0 without a widget.
float prefWidthOf(Actor *actor) {
    if (auto *layout = dynamic_cast<Layout *>(actor)) return layout->getPrefWidth();
    return actor ? actor->getWidth() : 0;
}
float prefHeightOf(Actor *actor) {
    if (auto *layout = dynamic_cast<Layout *>(actor)) return layout->getPrefHeight();
    return actor ? actor->getHeight() : 0;
}
float actorMinWidth(Actor *actor) {
    // Casting a null pointer gives null, so an empty slot and an actor without layout sizes both
    // end up as 0.
    auto *layout = dynamic_cast<Layout *>(actor);
    return layout ? layout->getMinWidth() : 0;
}
float minHeightOf(Actor *actor) {
    auto *layout = dynamic_cast<Layout *>(actor);
    return layout ? layout->getMinHeight() : 0;
}

} // namespace

// --- Handle dragging ---

bool SplitPane::HandleDragListener::touchDown(InputEvent &, float x, float y, int pointer, int button) {
    if (draggingPointer != -1) return false;
    // The button matters for pointer 0 only, which the mouse uses; there it must be button 0, the
    // left one.
    if (pointer == 0 && button != 0) return false;
    if (!pane_.handleBounds_.contains(x, y)) return false;
    draggingPointer = pointer;
    pane_.lastPoint_.set(x, y);
    // The drag starts from the handle's corner and adds pointer movements to it, so grabbing the
    // handle off its middle does not make it jump.
    pane_.handlePosition_.set(pane_.handleBounds_.x, pane_.handleBounds_.y);
    return true;
}

void SplitPane::HandleDragListener::touchUp(InputEvent &, float, float, int pointer, int) {
    if (pointer == draggingPointer) draggingPointer = -1;
}

void SplitPane::HandleDragListener::touchDragged(InputEvent &, float x, float y, int pointer) {
    if (pointer != draggingPointer) return;
    SplitPane &pane = pane_;
    // The dragged position is not clamped, so a handle pushed past an end waits for the pointer to come back.
    if (!pane.vertical_) {
        // With a width of 210 and a handle of 10, 200 is available. A handle at 100 dragged by 30
        // goes to 130 and the split becomes 0.65. Dragged on to 250 it is held at 200, a split of
        // 1, and the pointer must come back 50 before the handle moves again.
        float available = pane.getWidth() - pane.handleThickness();
        pane.handlePosition_.x += x - pane.lastPoint_.x;
        float position = std::min(available, std::max(0.0f, pane.handlePosition_.x));
        pane.splitAmount_ = position / available;
    } else {
        float available = pane.getHeight() - pane.handleThickness();
        pane.handlePosition_.y += y - pane.lastPoint_.y;
        float position = std::min(available, std::max(0.0f, pane.handlePosition_.y));
        // The y axis points up and the first widget is on top, so its share is what lies above the
        // handle: with 200 available, a handle at 50 gives 0.75.
        pane.splitAmount_ = 1 - position / available;
    }
    pane.lastPoint_.set(x, y);
    // The preferred and minimum sizes do not depend on the split, so the parents need no new
    // layout.
    pane.invalidate();
}

bool SplitPane::HandleDragListener::mouseMoved(InputEvent &, float x, float y) {
    pane_.cursorOverHandle_ = pane_.handleBounds_.contains(x, y);
    return false;
}

// --- Construction ---

SplitPane::SplitPane(const Ref<Actor> &firstWidget, const Ref<Actor> &secondWidget, bool vertical,
                     const Ref<Skin> &skin)
    : SplitPane(firstWidget, secondWidget, vertical, skin,
                std::string("default-") + (vertical ? "vertical" : "horizontal")) {}

SplitPane::SplitPane(const Ref<Actor> &firstWidget, const Ref<Actor> &secondWidget, bool vertical,
                     const Ref<Skin> &skin, const std::string &styleName)
    : SplitPane(firstWidget, secondWidget, vertical, skin->get<SplitPaneStyle>(styleName)) {}

SplitPane::SplitPane(const Ref<Actor> &firstWidget, const Ref<Actor> &secondWidget, bool vertical,
                     const Ref<SplitPaneStyle> &style)
    : vertical_(vertical) {
    // The order matters: setSize asks for the preferred sizes, which read the style's handle and
    // both widgets. A null style throws here, before anything uses it. Virtual calls made during
    // construction run this class's versions, not those of a subclass.
    setStyle(style);
    setFirstWidget(firstWidget);
    setSecondWidget(secondWidget);
    setSize(getPrefWidth(), getPrefHeight());
    handleDragListener_ = make<HandleDragListener>(*this);
    addListener(handleDragListener_);
}

// --- Settings ---

void SplitPane::setStyle(const Ref<SplitPaneStyle> &style) {
    if (!style) throw ArgumentException("style cannot be null.");
    style_ = style;
    // The handle's thickness is part of the preferred size, so the parents have to lay out again
    // as well.
    invalidateHierarchy();
}

void SplitPane::setVertical(bool vertical) {
    if (vertical_ == vertical) return;
    vertical_ = vertical;
    // Turning the pane swaps which axis adds the sizes up and which takes the larger, so its
    // preferred size changes for the parents too.
    invalidateHierarchy();
}

void SplitPane::setSplitAmount(float splitAmount) {
    splitAmount_ = splitAmount;
    invalidate();
}

void SplitPane::setMinSplitAmount(float minAmount) {
    // The limit is checked against 0 and 1 but not against the maximum; clampSplitAmount settles a
    // pair that crosses.
    if (minAmount < 0 || minAmount > 1) throw VuzRuntimeException("minAmount has to be >= 0 and <= 1");
    minAmount_ = minAmount;
}

void SplitPane::setMaxSplitAmount(float maxAmount) {
    if (maxAmount < 0 || maxAmount > 1) throw VuzRuntimeException("maxAmount has to be >= 0 and <= 1");
    maxAmount_ = maxAmount;
}

void SplitPane::clampSplitAmount() {
    // With 200 available, a first widget at least 60 wide raises the minimum to 0.3, and a second
    // at least 80 wide lowers the maximum to 0.6, so a split of 0.9 becomes 0.6. If both need 120,
    // the limits are 0.6 and 0.4 and the split becomes 0.5. The result replaces splitAmount_, so a
    // pane that is narrowed and widened again does not return to its earlier split.
    float effectiveMin = minAmount_, effectiveMax = maxAmount_;
    float available = vertical_ ? getHeight() - handleThickness() : getWidth() - handleThickness();
    Actor *first = firstWidget_.get(), *second = secondWidget_.get();
    // Only actors with layout sizes limit the split; a plain actor can be squeezed to nothing.
    if (dynamic_cast<Layout *>(first)) {
        float minSize = vertical_ ? minHeightOf(first) : actorMinWidth(first);
        effectiveMin = std::max(effectiveMin, std::min(minSize / available, 1.0f));
    }
    if (dynamic_cast<Layout *>(second)) {
        float minSize = vertical_ ? minHeightOf(second) : actorMinWidth(second);
        effectiveMax = std::min(effectiveMax, 1 - std::min(minSize / available, 1.0f));
    }
    if (effectiveMin > effectiveMax)
        splitAmount_ = 0.5f * (effectiveMin + effectiveMax);
    else
        splitAmount_ = std::max(std::min(splitAmount_, effectiveMax), effectiveMin);
}

float SplitPane::handleThickness() const {
    const Drawable *handle = style_->handle.get();
    // Without a handle drawable the two areas touch and the handle's rectangle has no thickness to
    // grab.
    if (!handle) return 0;
    return vertical_ ? handle->getMinHeight() : handle->getMinWidth();
}

// --- Widgets ---

void SplitPane::setWidget(Ref<Actor> &slot, const Ref<Actor> &widget) {
    if (slot) {
        // The slot is emptied first, and the local reference keeps the old actor alive until the
        // group has let go of it.
        Ref<Actor> old = std::move(slot);
        Group::removeActor(old.get(), true);
    }
    slot = widget;
    // The qualified call is needed, since this class's own addActor throws.
    if (widget) Group::addActor(widget);
    invalidate();
}

void SplitPane::setFirstWidget(const Ref<Actor> &widget) {
    setWidget(firstWidget_, widget);
}

void SplitPane::setSecondWidget(const Ref<Actor> &widget) {
    setWidget(secondWidget_, widget);
}

void SplitPane::addActor(const Ref<Actor> &) {
    splitPaneUseSetWidget();
}

void SplitPane::addActorAt(int, const Ref<Actor> &) {
    splitPaneUseSetWidget();
}

void SplitPane::addActorBefore(const Actor *, const Ref<Actor> &) {
    splitPaneUseSetWidget();
}

bool SplitPane::removeActor(const Actor *actor) {
    if (!actor) throw ArgumentException("actor cannot be null.");
    if (actor == firstWidget_.get()) {
        // Goes through the public setter, which also removes the child and its focus.
        setFirstWidget(nullptr);
        return true;
    }
    if (actor == secondWidget_.get()) {
        setSecondWidget(nullptr);
        return true;
    }
    return false;
}

bool SplitPane::removeActor(const Actor *actor, bool unfocus) {
    if (!actor) throw ArgumentException("actor cannot be null.");
    Ref<Actor> *slot = actor == firstWidget_.get()    ? &firstWidget_
                       : actor == secondWidget_.get() ? &secondWidget_
                                                      : nullptr;
    if (!slot) return false;
    // Takes over the slot's reference, so the actor behind the raw pointer still exists while the
    // group removes it.
    Ref<Actor> removed = std::move(*slot);
    Group::removeActor(actor, unfocus);
    invalidate();
    return true;
}

Ref<Actor> SplitPane::removeActorAt(int index, bool unfocus) {
    Ref<Actor> removed = Group::removeActorAt(index, unfocus);
    // The null check keeps an empty result from matching an empty slot and causing a needless
    // layout.
    if (removed && removed == firstWidget_) {
        firstWidget_ = nullptr;
        invalidate();
    } else if (removed && removed == secondWidget_) {
        secondWidget_ = nullptr;
        invalidate();
    }
    return removed;
}

void SplitPane::clearChildren(bool unfocus) {
    firstWidget_ = nullptr;
    secondWidget_ = nullptr;
    WidgetGroup::clearChildren(unfocus);
}

// --- Layout ---

void SplitPane::layout() {
    // Comes first because the rectangles below are computed from the clamped split.
    clampSplitAmount();
    float handle = handleThickness();
    float width = getWidth(), height = getHeight();
    if (!vertical_) {
        float available = width - handle;
        // Converted to a whole number so that the handle starts on a whole unit; the second widget
        // takes the remainder, so nothing is lost. A width of 210 with a handle of 10 and a split
        // of 0.25 gives 50, the handle from 50 to 60, and 150 for the second widget.
        float left = static_cast<float>(toInt(available * splitAmount_));
        float right = available - left;
        firstWidgetBounds_.set(0, 0, left, height);
        secondWidgetBounds_.set(left + handle, 0, right, height);
        handleBounds_.set(left, 0, handle, height);
    } else {
        float available = height - handle;
        float top = static_cast<float>(toInt(available * splitAmount_));
        float bottom = available - top;
        // The same numbers stacked: the second widget fills 0 to 150, the handle 150 to 160 and
        // the first widget 160 to 210.
        firstWidgetBounds_.set(0, height - top, width, top);
        secondWidgetBounds_.set(0, 0, width, bottom);
        handleBounds_.set(0, bottom, width, handle);
    }
    placeWidget(firstWidget_, firstWidgetBounds_);
    placeWidget(secondWidget_, secondWidgetBounds_);
}

void SplitPane::placeWidget(const Ref<Actor> &widget, const Rectangle &bounds) {
    if (!widget) return;
    widget->setBounds(bounds.x, bounds.y, bounds.width, bounds.height);
    // Lays out the widget's own content at once for the size just given.
    if (auto *layout = dynamic_cast<Layout *>(widget.get())) layout->validate();
}

float SplitPane::getPrefWidth() {
    float first = prefWidthOf(firstWidget_.get()), second = prefWidthOf(secondWidget_.get());
    // Across the split the larger widget decides; along it the sizes and the handle add up.
    // Widgets of 80 and 120 with a handle of 10 prefer 210 side by side and 120 stacked.
    if (vertical_) return std::max(first, second);
    return first + (style_->handle ? style_->handle->getMinWidth() : 0) + second;
}

float SplitPane::getPrefHeight() {
    float first = prefHeightOf(firstWidget_.get()), second = prefHeightOf(secondWidget_.get());
    if (!vertical_) return std::max(first, second);
    return first + (style_->handle ? style_->handle->getMinHeight() : 0) + second;
}

float SplitPane::getMinWidth() {
    float first = actorMinWidth(firstWidget_.get()), second = actorMinWidth(secondWidget_.get());
    if (vertical_) return std::max(first, second);
    return first + (style_->handle ? style_->handle->getMinWidth() : 0) + second;
}

float SplitPane::getMinHeight() {
    float first = minHeightOf(firstWidget_.get()), second = minHeightOf(secondWidget_.get());
    if (!vertical_) return std::max(first, second);
    return first + (style_->handle ? style_->handle->getMinHeight() : 0) + second;
}

// --- Drawing ---

void SplitPane::draw(Batch &batch, float parentAlpha) {
    Stage *stage = getStage();
    if (!stage) return;
    // Brings the rectangles up to date before they are used for clipping.
    validate();
    const Color &color = getColor();
    float alpha = color.a * parentAlpha;
    applyTransform(batch, computeTransform());
    if (firstWidget_ && firstWidget_->isVisible()) drawClipped(batch, *stage, *firstWidget_, firstWidgetBounds_, alpha);
    if (secondWidget_ && secondWidget_->isVisible())
        drawClipped(batch, *stage, *secondWidget_, secondWidgetBounds_, alpha);
    // Set again after the widgets, which may have left their own colour in the batch; the handle
    // is then tinted with the pane's colour and drawn over them.
    batch.setColor(color.r, color.g, color.b, alpha);
    if (style_->handle)
        style_->handle->draw(batch, handleBounds_.x, handleBounds_.y, handleBounds_.width, handleBounds_.height);
    resetTransform(batch);
}

void SplitPane::drawClipped(Batch &batch, Stage &stage, Actor &widget, const Rectangle &bounds, float alpha) {
    // Whatever is already queued must be drawn before the clip changes, or it would be cut to this
    // widget's area.
    batch.flush();
    stage.calculateScissors(bounds, tempScissors_);
    // A failed push means no visible area is left; nothing was pushed, so nothing may be popped.
    if (!ScissorStack::pushScissors(tempScissors_)) return;
    widget.draw(batch, alpha);
    // Sends the widget's queued drawing out while its clip still applies.
    batch.flush();
    ScissorStack::popScissors();
}

} // namespace vuz
