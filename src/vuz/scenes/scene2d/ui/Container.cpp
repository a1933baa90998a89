/*
 * Holds one actor and computes its bounds from size values, padding, fill and alignment. The actor
 * is kept twice, as actor_ and as the group's child, and the methods that set or remove it keep
 * the two in step. Size values are evaluated against the actor, paddings against the container.
 * The size getters report outward with padding added, while layout() works inward from the
 * container's current size. Setters for fill and alignment just store what the next layout()
 * reads.
 */
#include "vuz/scenes/scene2d/ui/Container.h"

#include <algorithm>

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/glutils/ShapeRenderer.h"
#include "vuz/scenes/scene2d/ui/LayoutSupport.h"
#include "vuz/scenes/scene2d/utils/AlignBits.h"
#include "vuz/scenes/scene2d/utils/Cullable.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {

using layout_detail::roundHalfUp;

namespace {

using namespace align_bits;

// Shared by the adding overrides, so that no child gets into the group without actor_ knowing of
// it.
[[noreturn]] void useSetActor() {
    throw UnsupportedException("Use Container#setActor.");
}

} // namespace

Container::Container() {
    minWidth_ = ui::Value::minWidth;
    minHeight_ = ui::Value::minHeight;
    prefWidth_ = ui::Value::prefWidth;
    prefHeight_ = ui::Value::prefHeight;
    // Zero as a maximum means no limit, since layout() applies a maximum only when it is above 0.
    maxWidth_ = maxHeight_ = ui::Value::zero;
    padTop_ = padLeft_ = padBottom_ = padRight_ = ui::Value::zero;
    setTouchable(Touchable::childrenOnly);
    setTransform(false);
}

// Delegates first so that the size and padding values exist before the actor goes in. A subclass's
// override of setActor is not reached from here.
Container::Container(const Ref<Actor> &actor) : Container() {
    setActor(actor);
}

// Background

void Container::drawBackground(Batch &batch, float parentAlpha, float x, float y) {
    if (!background_) return;
    const Color &color = getColor();
    // The container's alpha is multiplied by the parent's: 0.5 under a parent at 0.5 draws the
    // background at 0.25. The drawable covers the full size, padding included.
    batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
    background_->draw(batch, x, y, getWidth(), getHeight());
}

void Container::setBackground(const Ref<Drawable> &background, bool adjustPadding) {
    if (background_ == background) return;
    background_ = background;
    if (!adjustPadding) return;
    // This overwrites paddings set earlier, so custom padding has to be set after the background.
    if (background)
        pad(background->getTopHeight(), background->getLeftWidth(), background->getBottomHeight(),
            background->getRightWidth());
    else
        pad(ui::Value::zero);
    invalidate();
}

Container &Container::background(const Ref<Drawable> &background) {
    setBackground(background);
    return *this;
}

// The actor

void Container::setActor(const Ref<Actor> &actor) {
    if (actor.get() == this) throw ArgumentException("actor cannot be the Container.");
    // Setting the same actor again must not take it out and put it back, which would also drop its
    // focus.
    if (actor == actor_) return;
    // The calls name Group because this class's own addActor throws and its one-argument
    // removeActor leads back here.
    if (actor_) Group::removeActor(actor_.get(), true);
    actor_ = actor;
    if (actor) Group::addActor(actor);
}

void Container::addActor(const Ref<Actor> &) {
    useSetActor();
}

void Container::addActorAt(int, const Ref<Actor> &) {
    useSetActor();
}

void Container::addActorBefore(const Actor *, const Ref<Actor> &) {
    useSetActor();
}

void Container::addActorAfter(const Actor *, const Ref<Actor> &) {
    useSetActor();
}

bool Container::removeActor(const Actor *actor) {
    // Null has to be refused before the comparison, because in an empty container it would equal
    // actor_.get() and count as a successful removal.
    if (!actor) throw ArgumentException("actor cannot be null.");
    if (actor != actor_.get()) return false;
    setActor(nullptr);
    return true;
}

bool Container::removeActor(const Actor *actor, bool unfocus) {
    if (!actor) throw ArgumentException("actor cannot be null.");
    if (actor != actor_.get()) return false;
    // Moving the reference out clears actor_ before the group acts, and the local keeps the actor
    // alive until the removal has returned.
    Ref<Actor> removed = std::move(actor_);
    return Group::removeActor(actor, unfocus);
}

Ref<Actor> Container::removeActorAt(int index, bool unfocus) {
    Ref<Actor> removed = Group::removeActorAt(index, unfocus);
    // Without this, layout() would go on sizing an actor that is no longer a child.
    if (removed == actor_) actor_ = nullptr;
    return removed;
}

// Fill and alignment

Container &Container::fill() {
    // The float literals select the float overload; plain integers would be ambiguous between
    // float and bool.
    return fill(1.0f, 1.0f);
}

Container &Container::fillX() {
    fillX_ = 1;
    return *this;
}

Container &Container::fillY() {
    fillY_ = 1;
    return *this;
}

// The values are fractions of the padded area, and 0 turns filling off for that axis. With 180
// units available, an x of 0.5 asks for a width of 90 before the limits apply.
Container &Container::fill(float x, float y) {
    fillX_ = x;
    fillY_ = y;
    return *this;
}

Container &Container::fill(bool x, bool y) {
    return fill(x ? 1.0f : 0.0f, y ? 1.0f : 0.0f);
}

Container &Container::fill(bool fill) {
    // The parameter hides the method name, hence the explicit this.
    return this->fill(fill, fill);
}

Container &Container::align(int align) {
    align_ = align;
    return *this;
}

Container &Container::center() {
    // Replaces the whole alignment, whereas the four edge methods change one axis and keep the
    // other: top().left() ends in the top left corner.
    align_ = CENTER;
    return *this;
}

Container &Container::top() {
    align_ = (align_ | TOP) & ~BOTTOM;
    return *this;
}

Container &Container::left() {
    align_ = (align_ | LEFT) & ~RIGHT;
    return *this;
}

Container &Container::bottom() {
    align_ = (align_ | BOTTOM) & ~TOP;
    return *this;
}

Container &Container::right() {
    align_ = (align_ | RIGHT) & ~LEFT;
    return *this;
}

// Queries

float Container::getPadTop() {
    return padTop_->get(this);
}

float Container::getPadLeft() {
    return padLeft_->get(this);
}

float Container::getPadBottom() {
    return padBottom_->get(this);
}

float Container::getPadRight() {
    return padRight_->get(this);
}

float Container::getPadX() {
    // Reading one side into a local fixes the order of the two evaluations, which C++ leaves open
    // within a single sum. The size getters do the same.
    float left = padLeft_->get(this);
    return left + padRight_->get(this);
}

float Container::getPadY() {
    float top = padTop_->get(this);
    return top + padBottom_->get(this);
}

// Clipping

Container &Container::clip() {
    setClip(true);
    return *this;
}

Container &Container::clip(bool enabled) {
    setClip(enabled);
    return *this;
}

void Container::setClip(bool enabled) {
    clip_ = enabled;
    // Overwrites the transform flag either way, so a container that needs transform without
    // clipping must set it after this call.
    setTransform(enabled);
    invalidate();
}

// Sizes

float Container::getMinWidth() {
    float width = minWidth_->get(actor_.get());
    float padLeft = padLeft_->get(this);
    return width + padLeft + padRight_->get(this);
}

float Container::getMinHeight() {
    float height = minHeight_->get(actor_.get());
    float padTop = padTop_->get(this);
    return height + padTop + padBottom_->get(this);
}

// The background's minimum competes with the actor's preferred width before padding is added. With
// an actor preferring 80, a background of at least 100 and paddings of 4 and 4, the result is 108,
// unless the padded minimum is larger.
float Container::getPrefWidth() {
    float minWidth = getMinWidth();
    float width = prefWidth_->get(actor_.get());
    if (background_) width = std::max(width, background_->getMinWidth());
    float padLeft = padLeft_->get(this);
    return std::max(minWidth, width + padLeft + padRight_->get(this));
}

float Container::getPrefHeight() {
    float minHeight = getMinHeight();
    float height = prefHeight_->get(actor_.get());
    if (background_) height = std::max(height, background_->getMinHeight());
    float padTop = padTop_->get(this);
    return std::max(minHeight, height + padTop + padBottom_->get(this));
}

float Container::getMaxWidth() {
    float width = maxWidth_->get(actor_.get());
    // A zero must stay zero: adding paddings of 4 and 4 would turn "no limit" into a limit of 8.
    if (width > 0) {
        float padLeft = padLeft_->get(this);
        width = width + padLeft + padRight_->get(this);
    }
    return width;
}

float Container::getMaxHeight() {
    float height = maxHeight_->get(actor_.get());
    if (height > 0) {
        float padTop = padTop_->get(this);
        height = height + padTop + padBottom_->get(this);
    }
    return height;
}

// Layout: like a table cell, but rounded to the nearest unit (halves up) rather than sizes up, positions down.
void Container::layout() {
    if (!actor_) return;
    Actor *a = actor_.get();

    float padLeft = padLeft_->get(this), padBottom = padBottom_->get(this);
    float containerWidth = getWidth() - padLeft - padRight_->get(this);
    float containerHeight = getHeight() - padBottom - padTop_->get(this);
    float minWidth = minWidth_->get(a), minHeight = minHeight_->get(a);
    float prefWidth = prefWidth_->get(a), prefHeight = prefHeight_->get(a);
    float maxWidth = maxWidth_->get(a), maxHeight = maxHeight_->get(a);

    // Filling takes precedence over the preferred width, which is itself capped at the space
    // available. The minimum is applied next and the maximum last, so the maximum wins a conflict.
    // With 180 available, a fill of 0.5 gives 90, a minimum of 100 raises it to 100, and a maximum
    // of 95 would cut it to 95.
    float width = fillX_ > 0 ? containerWidth * fillX_ : std::min(prefWidth, containerWidth);
    if (width < minWidth) width = minWidth;
    if (maxWidth > 0 && width > maxWidth) width = maxWidth;
    float height = fillY_ > 0 ? containerHeight * fillY_ : std::min(prefHeight, containerHeight);
    if (height < minHeight) height = minHeight;
    if (maxHeight > 0 && height > maxHeight) height = maxHeight;

    // Right wins over left, top over bottom.
    float x = padLeft;
    // With neither edge bit set the actor is centered: padding 10, 180 available and width 100
    // give 10 + 80 * 0.5 = 50, against 90 when right-aligned. If the minimum exceeds the space,
    // the remainder is negative and the actor sticks out.
    if ((align_ & RIGHT) != 0)
        x += containerWidth - width;
    else if ((align_ & LEFT) == 0)
        x += (containerWidth - width) * 0.5f;
    float y = padBottom;
    if ((align_ & TOP) != 0)
        y += containerHeight - height;
    else if ((align_ & BOTTOM) == 0)
        y += (containerHeight - height) * 0.5f;

    if (round_) {
        x = roundHalfUp(x);
        y = roundHalfUp(y);
        width = roundHalfUp(width);
        height = roundHalfUp(height);
    }
    a->setBounds(x, y, width, height);
    // An actor with a layout of its own is validated now that its bounds are final; others just
    // receive the bounds.
    if (auto *layout = dynamic_cast<Layout *>(a)) layout->validate();
}

// Drawing and hit testing

void Container::draw(Batch &batch, float parentAlpha) {
    drawFramed(batch, parentAlpha, clip_, *padTop_, *padLeft_, *padBottom_, *padRight_);
}

Actor *Container::hit(float x, float y, bool touchable) {
    if (clip_) {
        if (touchable && getTouchable() == Touchable::disabled) return nullptr;
        // The visible area ends here when clipping, so parts of the actor beyond it must not be
        // hit. At width 100, x = 99.9 passes and x = 100 misses.
        if (x < 0 || x >= getWidth() || y < 0 || y >= getHeight()) return nullptr;
    }
    return Group::hit(x, y, touchable);
}

void Container::drawDebug(ShapeRenderer &shapes) {
    // The outlines need current bounds, so a pending layout is done first.
    validate();
    if (!isTransform()) {
        Group::drawDebug(shapes);
        return;
    }
    // The transform applied here has to be undone by resetTransform below, or later shapes would
    // be drawn with it.
    applyTransform(shapes, computeTransform());
    drawDebugChildrenFramed(shapes, clip_, background_ != nullptr, *padTop_, *padLeft_, *padBottom_, *padRight_);
    resetTransform(shapes);
}

void Container::setCullingArea(const Rectangle *cullingArea) {
    Group::setCullingArea(cullingArea);
    // Both fills must be exactly 1 at the time of this call, so fill and actor should be set
    // first. An empty container passes the cast as null and is skipped.
    if (fillX_ == 1 && fillY_ == 1)
        if (auto *cullable = dynamic_cast<Cullable *>(actor_.get())) cullable->setCullingArea(cullingArea);
}

} // namespace vuz
