/*
 * Turns touches on a round pad into a knob position and a displacement vector. Layout derives
 * three concentric circles from the size: where touches hit, how far the knob's centre may travel,
 * and the dead zone. The listener hands touch points to calculatePositionAndValue(), which updates
 * position and displacement together and fires a change event that can undo both. Drawing
 * validates first, so the circles and the knob match the current size.
 */
#include "vuz/scenes/scene2d/ui/Touchpad.h"

#include <algorithm>

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/ChangeListener.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Pools.h"

VUZ_TYPE(vuz::Touchpad::TouchpadStyle) {
    using T = vuz::Touchpad::TouchpadStyle;
    type.nested().constructor().field("background", &T::background).field("knob", &T::knob);
}

VUZ_TYPE(vuz::Touchpad) {
    type.base<vuz::Widget>().method("getStyle", &vuz::Touchpad::getStyle).method("setStyle", &vuz::Touchpad::setStyle);
}

namespace vuz {

Touchpad::Touchpad(float deadzoneRadius, const Ref<Skin> &skin, const std::string &styleName)
    : Touchpad(deadzoneRadius, skin->get<TouchpadStyle>(styleName)) {}

Touchpad::Touchpad(float deadzoneRadius, const Ref<TouchpadStyle> &style)
    : deadzoneRadius_(checkedRadius(deadzoneRadius)) {
    knobPosition_.set(getWidth() / 2, getHeight() / 2);
    // The style comes before the size, because the preferred size is read from its background.
    setStyle(style);
    setSize(getPrefWidth(), getPrefHeight());
    addListener(make<TouchpadListener>(*this));
}

float Touchpad::checkedRadius(float deadzoneRadius) {
    if (deadzoneRadius < 0) throw ArgumentException("deadzoneRadius must be >= 0");
    return deadzoneRadius;
}

void Touchpad::setStyle(const Ref<TouchpadStyle> &style) {
    if (!style) throw ArgumentException("style cannot be null");
    style_ = style;
    invalidateHierarchy();
}

void Touchpad::setDeadzone(float deadzoneRadius) {
    deadzoneRadius_ = checkedRadius(deadzoneRadius);
    // The dead zone has no part in the preferred size, so the parents need no new layout, unlike
    // after a change of style.
    invalidate();
}

// --- The knob ---

void Touchpad::calculatePositionAndValue(float x, float y, bool isTouchUp) {
    Vector2 oldPosition = knobPosition_, oldPercent = knobPercent_;
    float centerX = knobBounds_.x, centerY = knobBounds_.y;
    // The centre is the starting result; a resetting release or a point in the dead zone leaves it
    // at that.
    knobPosition_.set(centerX, centerY);
    knobPercent_.set(0, 0);
    if (!isTouchUp && !deadzoneBounds_.contains(x, y)) {
        knobPercent_.set((x - centerX) / knobBounds_.radius, (y - centerY) / knobBounds_.radius);
        float length = knobPercent_.len();
        // Cut to length 1 beyond the rim. With centre (50, 50) and radius 40, a touch at (110,
        // 130) gives (1.5, 2) of length 2.5, scaled to (0.6, 0.8), and the knob lands on the rim
        // at (74, 82).
        if (length > 1) knobPercent_.scl(1 / length);
        if (knobBounds_.contains(x, y))
            knobPosition_.set(x, y);
        else
            knobPosition_.set(knobPercent_).nor().scl(knobBounds_.radius).add(knobBounds_.x, knobBounds_.y);
    }
    // Compares the displacement alone, so moving about inside the dead zone fires nothing.
    if (oldPercent.x != knobPercent_.x || oldPercent.y != knobPercent_.y) {
        Ref<ChangeListener::ChangeEvent> event = Pools::obtain<ChangeListener::ChangeEvent>();
        bool cancelled;
        try {
            cancelled = fire(*event);
        } catch (...) {
            // The event is pooled and has to go back even when a listener throws.
            Pools::free(event);
            throw;
        }
        Pools::free(event);
        if (cancelled) {
            // Both are restored, so the drawn knob and the reported value stay in step.
            knobPercent_.set(oldPercent);
            knobPosition_.set(oldPosition);
        }
    }
}

// --- Widget ---

void Touchpad::layout() {
    float halfWidth = getWidth() / 2, halfHeight = getHeight() / 2;
    float radius = std::min(halfWidth, halfHeight);
    touchBounds_.set(halfWidth, halfHeight, radius);
    // Shrinks the travel by half the knob's longer side to keep the knob within the pad: a 100 by
    // 100 pad with a 20 by 20 knob has a touch radius of 50 and a travel radius of 40.
    if (const Ref<Drawable> &knob = style_->knob) radius -= std::max(knob->getMinWidth(), knob->getMinHeight()) / 2;
    knobBounds_.set(halfWidth, halfHeight, radius);
    deadzoneBounds_.set(halfWidth, halfHeight, deadzoneRadius_);
    knobPosition_.set(halfWidth, halfHeight);
    knobPercent_.set(0, 0);
}

void Touchpad::draw(Batch &batch, float parentAlpha) {
    // May run layout(), which centres the knob, so it has to come before knobPosition_ is read.
    validate();
    const Color &color = getColor();
    batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
    float x = getX(), y = getY(), width = getWidth(), height = getHeight();
    if (const Ref<Drawable> &background = style_->background) background->draw(batch, x, y, width, height);
    if (const Ref<Drawable> &knob = style_->knob) {
        float knobWidth = knob->getMinWidth(), knobHeight = knob->getMinHeight();
        // knobPosition_ is the knob's centre in pad coordinates; the drawable wants its lower left
        // corner in the parent's.
        knob->draw(batch, x + knobPosition_.x - knobWidth / 2, y + knobPosition_.y - knobHeight / 2, knobWidth,
                   knobHeight);
    }
}

Actor *Touchpad::hit(float x, float y, bool touchable) {
    if (touchable && getTouchable() != Touchable::enabled) return nullptr;
    if (!isVisible()) return nullptr;
    return touchBounds_.contains(x, y) ? this : nullptr;
}

float Touchpad::getPrefWidth() {
    return style_->background ? style_->background->getMinWidth() : 0;
}

float Touchpad::getPrefHeight() {
    return style_->background ? style_->background->getMinHeight() : 0;
}

// --- Touches ---

bool Touchpad::TouchpadListener::touchDown(InputEvent &, float x, float y, int, int) {
    // One finger owns the pad until its release; false declines the further ones.
    if (touchpad_.touched_) return false;
    touchpad_.touched_ = true;
    touchpad_.calculatePositionAndValue(x, y, false);
    return true;
}

void Touchpad::TouchpadListener::touchDragged(InputEvent &, float x, float y, int) {
    touchpad_.calculatePositionAndValue(x, y, false);
}

void Touchpad::TouchpadListener::touchUp(InputEvent &, float x, float y, int, int) {
    // Cleared before the recalculation, so a change listener called from it already sees the pad
    // as released.
    touchpad_.touched_ = false;
    // Without the reset, the release point is treated like a drag and the knob stays there.
    touchpad_.calculatePositionAndValue(x, y, touchpad_.resetOnTouchUp_);
}

} // namespace vuz
