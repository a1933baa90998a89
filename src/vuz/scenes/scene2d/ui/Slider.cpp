/*
 * Turns pointer input into a progress bar value and chooses the drawables that suit the pointer's
 * state. The drag listener keeps the dragging pointer and the hover flag on the slider itself and
 * passes pointer coordinates to calculatePositionAndValue, which measures the bar, maps the place
 * to a value, snaps it and hands it to setValue. The four drawable getters read the same state
 * through pick. The background they choose also supplies the margins for the measurement, so the
 * listener updates draggingPointer_ before it asks for a new position.
 */
#include "vuz/scenes/scene2d/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "vuz/math/Interpolation.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/scenes/scene2d/utils/UIUtils.h"
#include "vuz/utils/FloatArray.h"

VUZ_TYPE(vuz::Slider::SliderStyle) {
    using T = vuz::Slider::SliderStyle;
    type.base<vuz::ProgressBar::ProgressBarStyle>()
        .nested()
        .constructor()
        .field("backgroundOver", &T::backgroundOver)
        .field("backgroundDown", &T::backgroundDown)
        .field("knobOver", &T::knobOver)
        .field("knobDown", &T::knobDown)
        .field("knobBeforeOver", &T::knobBeforeOver)
        .field("knobBeforeDown", &T::knobBeforeDown)
        .field("knobAfterOver", &T::knobAfterOver)
        .field("knobAfterDown", &T::knobAfterDown);
}

VUZ_TYPE(vuz::Slider) {
    type.base<vuz::ProgressBar>();
}

namespace vuz {

// The members are copied by hand, so a drawable added to the style must be added to this list too,
// or it starts out empty in every copy.
Slider::SliderStyle::SliderStyle(const SliderStyle &style)
    : ProgressBarStyle(style), backgroundOver(style.backgroundOver), backgroundDown(style.backgroundDown),
      knobOver(style.knobOver), knobDown(style.knobDown), knobBeforeOver(style.knobBeforeOver),
      knobBeforeDown(style.knobBeforeDown), knobAfterOver(style.knobAfterOver), knobAfterDown(style.knobAfterDown) {}

// The linear inverse makes equal distances along the bar equal steps in value until another curve
// is set. The listener keeps a plain reference to this slider, so it must not be used once the
// slider is gone.
Slider::Slider(float min, float max, float stepSize, bool vertical, const Ref<SliderStyle> &style)
    : ProgressBar(min, max, stepSize, vertical, style), visualInterpolationInverse_(Interpolation::linear()) {
    addListener(make<SliderDragListener>(*this));
}

Slider::Slider(float min, float max, float stepSize, bool vertical, const Ref<Skin> &skin)
    : Slider(min, max, stepSize, vertical, skin, std::string("default-") + (vertical ? "vertical" : "horizontal")) {}

Slider::Slider(float min, float max, float stepSize, bool vertical, const Ref<Skin> &skin, const std::string &styleName)
    : Slider(min, max, stepSize, vertical, skin->get<SliderStyle>(styleName)) {}

Ref<Slider::SliderStyle> Slider::getStyle() const {
    return std::dynamic_pointer_cast<SliderStyle>(style_);
}

// --- Drawables ---

Ref<Drawable> Slider::pick(const Ref<Drawable> &disabled, Ref<Drawable> SliderStyle::*down,
                           Ref<Drawable> SliderStyle::*over, const Ref<Drawable> &normal) const {
    // A disabled slider without a disabled variant falls through to the looks below rather than
    // going straight to the normal one.
    if (disabled_ && disabled) return disabled;
    // The down and over variants exist only in a slider style, hence the member pointers: they are
    // applied only once the cast has succeeded, and a plain bar style ends at the normal drawable.
    if (Ref<SliderStyle> style = getStyle()) {
        if (isDragging() && (*style).*down) return (*style).*down;
        if (mouseOver_ && (*style).*over) return (*style).*over;
    }
    return normal;
}

Ref<Drawable> Slider::getBackgroundDrawable() {
    return pick(style_->disabledBackground, &SliderStyle::backgroundDown, &SliderStyle::backgroundOver,
                style_->background);
}

Ref<Drawable> Slider::getKnobDrawable() {
    return pick(style_->disabledKnob, &SliderStyle::knobDown, &SliderStyle::knobOver, style_->knob);
}

Ref<Drawable> Slider::getKnobBeforeDrawable() {
    return pick(style_->disabledKnobBefore, &SliderStyle::knobBeforeDown, &SliderStyle::knobBeforeOver,
                style_->knobBefore);
}

Ref<Drawable> Slider::getKnobAfterDrawable() {
    return pick(style_->disabledKnobAfter, &SliderStyle::knobAfterDown, &SliderStyle::knobAfterOver, style_->knobAfter);
}

// --- Values ---

bool Slider::calculatePositionAndValue(float x, float y) {
    // The normal knob is measured whatever look is showing, so over and down knobs of another size
    // do not shift the value. The background, in contrast, is the one for the current state.
    const Ref<Drawable> &knob = style_->knob;
    Ref<Drawable> bg = getBackgroundDrawable();
    float oldPosition = position_;
    float min = getMinValue(), max = getMaxValue();
    float value;
    if (vertical_) {
        float bgTop = bg ? bg->getTopHeight() : 0, bgBottom = bg ? bg->getBottomHeight() : 0;
        float height = getHeight() - bgTop - bgBottom;
        float knobHeight = knob ? knob->getMinHeight() : 0;
        // Half the knob is taken off so that its middle sits under the pointer. With a height of
        // 220, margins of 10 and a knob of 20, the knob can travel 180; y = 110 gives position 90,
        // fraction 0.5 and, on a range of 0 to 100 with the linear curve, the value 50.
        position_ = y - bgBottom - knobHeight * 0.5f;
        value = min + (max - min) * visualInterpolationInverse_->apply(position_ / (height - knobHeight));
        position_ = std::max(std::min(0.0f, bgBottom), position_);
        position_ = std::min(height - knobHeight, position_);
    } else {
        float bgLeft = bg ? bg->getLeftWidth() : 0, bgRight = bg ? bg->getRightWidth() : 0;
        float width = getWidth() - bgLeft - bgRight;
        float knobWidth = knob ? knob->getMinWidth() : 0;
        position_ = x - bgLeft - knobWidth * 0.5f;
        // The fraction is taken before position_ is clamped, so a pointer beyond either end gives
        // the curve a number below 0 or above 1.
        value = min + (max - min) * visualInterpolationInverse_->apply(position_ / (width - knobWidth));
        position_ = std::max(std::min(0.0f, bgLeft), position_);
        position_ = std::min(width - knobWidth, position_);
    }

    float unsnapped = value;
    if (!UIUtils::shift()) value = snap(value);
    bool changed = setValue(value);
    // An unsnapped knob is placed again from the value at the next draw.
    if (value == unsnapped) position_ = oldPosition;
    return changed;
}

float Slider::snap(float value) const {
    if (!snapValues_ || snapValues_->size == 0) return value;
    // -1 stands for "nothing found yet"; a real difference is an absolute value and cannot be
    // negative.
    float bestDiff = -1, bestValue = 0;
    for (int32_t i = 0; i < snapValues_->size; i++) {
        float snapValue = snapValues_->items[i];
        float diff = std::abs(value - snapValue);
        // The threshold itself still counts. With snap values 0, 50 and 100 and a threshold of 5,
        // 45 and 47 both become 50, while 40 is returned unchanged.
        if (diff <= threshold_ && (bestDiff == -1 || diff < bestDiff)) {
            bestDiff = diff;
            bestValue = snapValue;
        }
    }
    return bestDiff == -1 ? value : bestValue;
}

void Slider::setSnapToValues(Ref<FloatArray> values, float threshold) {
    snapValues_ = std::move(values);
    threshold_ = threshold;
}

void Slider::setVisualPercent(float percent) {
    float min = getMinValue(), max = getMaxValue();
    // This path does not go through snap. On a range of 10 to 30 with the linear curve, 0.25 sets
    // 15.
    setValue(min + (max - min) * visualInterpolationInverse_->apply(percent));
}

// --- Dragging ---

bool Slider::SliderDragListener::touchDown(InputEvent &, float x, float y, int pointer, int button) {
    if (slider_.disabled_) return false;
    if (slider_.button_ != -1 && slider_.button_ != button) return false;
    // A second pointer is refused while one is dragging, so the first drag keeps control until its
    // own touchUp.
    if (slider_.draggingPointer_ != -1) return false;
    slider_.draggingPointer_ = pointer;
    slider_.calculatePositionAndValue(x, y);
    return true;
}

void Slider::SliderDragListener::touchUp(InputEvent &event, float x, float y, int pointer, int) {
    if (pointer != slider_.draggingPointer_) return;
    // Cleared before the value is calculated and the event fired, so isDragging() is already false
    // for whoever reacts to either.
    slider_.draggingPointer_ = -1;
    // A cancelled touch leaves the value where the drag had it; either way listeners hear of the drag's end.
    if (event.isTouchFocusCancel() || !slider_.calculatePositionAndValue(x, y)) slider_.fireChanged();
}

void Slider::SliderDragListener::touchDragged(InputEvent &, float x, float y, int) {
    slider_.calculatePositionAndValue(x, y);
}

void Slider::SliderDragListener::enter(InputEvent &, float, float, int pointer, Actor *) {
    // Pointer -1 is the hovering mouse; a touch has an index from 0 up and leaves the over look
    // alone.
    if (pointer == -1) slider_.mouseOver_ = true;
}

void Slider::SliderDragListener::exit(InputEvent &, float, float, int pointer, Actor *) {
    if (pointer == -1) slider_.mouseOver_ = false;
}

} // namespace vuz
