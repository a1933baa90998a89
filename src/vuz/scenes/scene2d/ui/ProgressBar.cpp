/*
 * Keeps a stepped value within a range and draws it as a bar with an optional knob. setValue()
 * rounds, clamps, can announce the change and can start an animation; act() counts that animation
 * down. draw() asks getVisualPercent() for the point currently shown, which can lag behind the
 * real value, and places the parts from it. Drawables are looked up on every use, so switching the
 * disabled state or the style takes effect at the next draw.
 */
#include "vuz/scenes/scene2d/ui/ProgressBar.h"

#include <algorithm>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/math/Interpolation.h"
#include "vuz/math/MathUtils.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/ChangeListener.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Pools.h"
#include "vuz/utils/Text.h"

// The strings are the names by which reflection finds the fields, so they must stay in step with
// the data that uses them.
VUZ_TYPE(vuz::ProgressBar::ProgressBarStyle) {
    using T = vuz::ProgressBar::ProgressBarStyle;
    type.nested()
        .constructor()
        .field("background", &T::background)
        .field("disabledBackground", &T::disabledBackground)
        .field("knob", &T::knob)
        .field("disabledKnob", &T::disabledKnob)
        .field("knobBefore", &T::knobBefore)
        .field("disabledKnobBefore", &T::disabledKnobBefore)
        .field("knobAfter", &T::knobAfter)
        .field("disabledKnobAfter", &T::disabledKnobAfter);
}

VUZ_TYPE(vuz::ProgressBar) {
    type.base<vuz::Widget>()
        .method("getStyle", &vuz::ProgressBar::getStyle)
        .method("setStyle", &vuz::ProgressBar::setStyle);
}

namespace vuz {

namespace {

// A missing drawable counts as size 0, so the layout below works without special cases for absent
// parts.
float heightOf(const Ref<Drawable> &drawable) {
    return drawable ? drawable->getMinHeight() : 0;
}

float widthOf(const Ref<Drawable> &drawable) {
    return drawable ? drawable->getMinWidth() : 0;
}

// The range is checked before anything is stored.
float checkedMin(float min, float max, float stepSize) {
    if (min > max) throw ArgumentException("max must be > min. min,max: " + toText(min) + ", " + toText(max));
    // A step of 0 would make round() divide by zero.
    if (stepSize <= 0) throw ArgumentException("stepSize must be > 0: " + toText(stepSize));
    return min;
}

std::string skinStyleName(bool vertical) {
    return std::string("default-") + (vertical ? "vertical" : "horizontal");
}

} // namespace

// Copies references, so both styles share the same drawables.
ProgressBar::ProgressBarStyle::ProgressBarStyle(const ProgressBarStyle &style)
    : Object(), background(style.background), disabledBackground(style.disabledBackground), knob(style.knob),
      disabledKnob(style.disabledKnob), knobBefore(style.knobBefore), disabledKnobBefore(style.disabledKnobBefore),
      knobAfter(style.knobAfter), disabledKnobAfter(style.disabledKnobAfter) {}

ProgressBar::ProgressBar(float min, float max, float stepSize, bool vertical, const Ref<ProgressBarStyle> &style)
    : min_(checkedMin(min, max, stepSize)), max_(max), stepSize_(stepSize), value_(min), vertical_(vertical),
      animateInterpolation_(Interpolation::linear()), visualInterpolation_(Interpolation::linear()) {
    // The style has to come first, because the preferred sizes read it. Calls made here reach this
    // class's versions and not a subclass's overrides.
    setStyle(style);
    setSize(getPrefWidth(), getPrefHeight());
}

// Looks up "default-vertical" or "default-horizontal" in the skin, depending on the direction.
ProgressBar::ProgressBar(float min, float max, float stepSize, bool vertical, const Ref<Skin> &skin)
    : ProgressBar(min, max, stepSize, vertical, skin, skinStyleName(vertical)) {}

// The skin is dereferenced before the range is checked, so it must not be null.
ProgressBar::ProgressBar(float min, float max, float stepSize, bool vertical, const Ref<Skin> &skin,
                         const std::string &styleName)
    : ProgressBar(min, max, stepSize, vertical, skin->get<ProgressBarStyle>(styleName)) {}

void ProgressBar::setStyle(const Ref<ProgressBarStyle> &style) {
    if (!style) throw ArgumentException("style cannot be null.");
    style_ = style;
    invalidateHierarchy();
}

// --- Values ---

float ProgressBar::getVisualValue() const {
    // animateTime_ is the time left, so progress is one minus its share of the duration. With 0.5
    // s left of 2 s progress is 0.75, and a linear move from 10 to 30 shows 25.
    if (animateTime_ > 0)
        return animateInterpolation_->apply(animateFromValue_, value_, 1 - animateTime_ / animateDuration_);
    return value_;
}

float ProgressBar::getPercent() const {
    // Equal bounds are accepted by the constructor and setRange(), and would divide by zero below.
    if (min_ == max_) return 0;
    return (value_ - min_) / (max_ - min_);
}

float ProgressBar::getVisualPercent() const {
    if (min_ == max_) return 0;
    return visualInterpolation_->apply((getVisualValue() - min_) / (max_ - min_));
}

bool ProgressBar::setValue(float value) {
    // Rounding comes before clamping, so the result stays in range even when a bound is not a
    // multiple of the step. With step 5 and range 2 to 11, 8 becomes 10, while 13 rounds to 15 and
    // is clamped to 11.
    value = clamp(round(value));
    float oldValue = value_;
    if (value == oldValue) return false;
    // Read before value_ changes, because the visual value is computed from it.
    float oldVisualValue = getVisualValue();
    value_ = value;
    // Listeners run with the new value already in place. If one cancels, the old value returns and
    // a running animation is left as it was.
    if (programmaticChangeEvents_ && fireChanged()) {
        value_ = oldValue;
        return false;
    }
    if (animateDuration_ > 0) {
        // Starting from the value on screen keeps the bar from jumping when a change arrives in
        // the middle of an animation.
        animateFromValue_ = oldVisualValue;
        animateTime_ = animateDuration_;
    }
    return true;
}

bool ProgressBar::fireChanged() {
    // The event goes back to the pool on both paths, and only after its result has been read.
    Ref<ChangeListener::ChangeEvent> event = Pools::obtain<ChangeListener::ChangeEvent>();
    try {
        bool cancelled = fire(*event);
        Pools::free(event);
        return cancelled;
    } catch (...) {
        Pools::free(event);
        throw;
    }
}

float ProgressBar::round(float value) const {
    // Steps are counted from 0, not from min. With step 5, 7.5 / 5 = 1.5 rounds up to 2 and gives
    // 10.
    return static_cast<float>(MathUtils::roundHalfUp(value / stepSize_)) * stepSize_;
}

float ProgressBar::clamp(float value) const {
    return MathUtils::clamp(value, min_, max_);
}

void ProgressBar::setRange(float min, float max) {
    if (min > max) throw ArgumentException("min must be <= max: " + toText(min) + " <= " + toText(max));
    // The bounds are stored first because setValue() clamps against them. The value is touched
    // only when it falls outside, and is then rounded too: a new min of 2.5 with step 1 gives 3.
    min_ = min;
    max_ = max;
    if (value_ < min)
        setValue(min);
    else if (value_ > max)
        setValue(max);
}

void ProgressBar::setStepSize(float stepSize) {
    if (stepSize <= 0) throw ArgumentException("steps must be > 0: " + toText(stepSize));
    // The current value is not rounded again; the new step applies from the next setValue() that
    // runs.
    stepSize_ = stepSize;
}

void ProgressBar::setAnimateInterpolation(const Ref<Interpolation> &interpolation) {
    if (!interpolation) throw ArgumentException("animateInterpolation cannot be null.");
    animateInterpolation_ = interpolation;
}

// --- Drawables ---

Ref<Drawable> ProgressBar::getBackgroundDrawable() {
    // Disabled drawables are optional: without one the normal drawable is used. The knob getters
    // below follow the same rule.
    if (disabled_ && style_->disabledBackground) return style_->disabledBackground;
    return style_->background;
}

Ref<Drawable> ProgressBar::getKnobDrawable() {
    if (disabled_ && style_->disabledKnob) return style_->disabledKnob;
    return style_->knob;
}

Ref<Drawable> ProgressBar::getKnobBeforeDrawable() {
    if (disabled_ && style_->disabledKnobBefore) return style_->disabledKnobBefore;
    return style_->knobBefore;
}

Ref<Drawable> ProgressBar::getKnobAfterDrawable() {
    if (disabled_ && style_->disabledKnobAfter) return style_->disabledKnobAfter;
    return style_->knobAfter;
}

// --- Frames ---

void ProgressBar::act(float delta) {
    Widget::act(delta);
    if (animateTime_ > 0) {
        // May fall below 0, which getVisualValue() treats as finished.
        animateTime_ -= delta;
        Stage *stage = getStage();
        // Also asked for on the step that ends the animation, so the final value gets a frame when
        // rendering is on demand.
        if (stage && stage->getActionsRequestRendering() && Vuz::graphics) Vuz::graphics->requestRendering();
    }
}

void ProgressBar::drawRound(Batch &batch, Drawable &drawable, float x, float y, float width, float height) {
    if (round_) {
        x = static_cast<float>(MathUtils::roundHalfUp(x));
        y = static_cast<float>(MathUtils::roundHalfUp(y));
        width = static_cast<float>(MathUtils::roundHalfUp(width));
        height = static_cast<float>(MathUtils::roundHalfUp(height));
    }
    drawable.draw(batch, x, y, width, height);
}

void ProgressBar::draw(Batch &batch, float parentAlpha) {
    // The normal knob defines the travel and the current one is only centred on its place, so a
    // disabled knob of another size does not shift the position.
    Ref<Drawable> knob = style_->knob, currentKnob = getKnobDrawable(), bg = getBackgroundDrawable();
    Ref<Drawable> knobBefore = getKnobBeforeDrawable(), knobAfter = getKnobAfterDrawable();

    const Color &color = getColor();
    float x = getX(), y = getY(), width = getWidth(), height = getHeight();
    float knobHeight = heightOf(knob), knobWidth = widthOf(knob);
    float percent = getVisualPercent();

    batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);

    if (vertical_) {
        float bgTopHeight = 0, bgBottomHeight = 0;
        if (bg) {
            drawRound(batch, *bg, x + (width - bg->getMinWidth()) * 0.5f, y, bg->getMinWidth(), height);
            bgTopHeight = bg->getTopHeight();
            bgBottomHeight = bg->getBottomHeight();
            height -= bgTopHeight + bgBottomHeight;
        }
        float total = height - knobHeight;
        // The clamp keeps the knob on the track when an interpolation overshoots 0 to 1. With
        // height 100, borders of 5 and a knob of 10, total is 80; at 25 percent beforeHeight is 20
        // and position_ 25.
        float beforeHeight = MathUtils::clamp(total * percent, 0.0f, total);
        position_ = bgBottomHeight + beforeHeight;
        float knobHeightHalf = knobHeight * 0.5f;
        if (knobBefore)
            drawRound(batch, *knobBefore, x + (width - knobBefore->getMinWidth()) * 0.5f, y + bgBottomHeight,
                      knobBefore->getMinWidth(), beforeHeight + knobHeightHalf);
        if (knobAfter) {
            // The part after the knob starts at the knob's centre, where the part before it ends.
            // In the same example it starts at 30 and is 80 - 15 = 65 high, ending at 95, the
            // inner edge of the background.
            float after = beforeHeight - knobHeightHalf;
            if (round_) after = static_cast<float>(MathUtils::roundHalfUp(after));
            drawRound(batch, *knobAfter, x + (width - knobAfter->getMinWidth()) * 0.5f, y + position_ + knobHeightHalf,
                      knobAfter->getMinWidth(), total - after);
        }
        if (currentKnob) {
            float w = currentKnob->getMinWidth(), h = currentKnob->getMinHeight();
            drawRound(batch, *currentKnob, x + (width - w) * 0.5f, y + position_ + (knobHeight - h) * 0.5f, w, h);
        }
    } else {
        float bgLeftWidth = 0, bgRightWidth = 0;
        if (bg) {
            // The y and height are rounded here even when round_ is off; x and width are left to
            // drawRound().
            drawRound(batch, *bg, x,
                      static_cast<float>(MathUtils::roundHalfUp(y + (height - bg->getMinHeight()) * 0.5f)), width,
                      static_cast<float>(MathUtils::roundHalfUp(bg->getMinHeight())));
            bgLeftWidth = bg->getLeftWidth();
            bgRightWidth = bg->getRightWidth();
            width -= bgLeftWidth + bgRightWidth;
        }
        float total = width - knobWidth;
        // Same scheme along x. With width 140, borders of 4 and a knob of 12, total is 120; at 50
        // percent position_ is 64 and the knob's centre 70, the middle of the bar.
        float beforeWidth = MathUtils::clamp(total * percent, 0.0f, total);
        position_ = bgLeftWidth + beforeWidth;
        float knobWidthHalf = knobWidth * 0.5f;
        if (knobBefore)
            drawRound(batch, *knobBefore, x + bgLeftWidth, y + (height - knobBefore->getMinHeight()) * 0.5f,
                      beforeWidth + knobWidthHalf, knobBefore->getMinHeight());
        if (knobAfter) {
            float after = beforeWidth - knobWidthHalf;
            if (round_) after = static_cast<float>(MathUtils::roundHalfUp(after));
            drawRound(batch, *knobAfter, x + position_ + knobWidthHalf, y + (height - knobAfter->getMinHeight()) * 0.5f,
                      total - after, knobAfter->getMinHeight());
        }
        if (currentKnob) {
            float w = currentKnob->getMinWidth(), h = currentKnob->getMinHeight();
            drawRound(batch, *currentKnob, x + position_ + (knobWidth - w) * 0.5f, y + (height - h) * 0.5f, w, h);
        }
    }
}

float ProgressBar::getPrefWidth() {
    // Across the bar the larger of knob and background decides; along it the preferred length is a
    // fixed 140.
    if (vertical_) return std::max(widthOf(style_->knob), widthOf(getBackgroundDrawable()));
    return 140;
}

float ProgressBar::getPrefHeight() {
    if (vertical_) return 140;
    return std::max(heightOf(style_->knob), heightOf(getBackgroundDrawable()));
}

} // namespace vuz
