#pragma once
// A value within a range shown as a bar, horizontal or vertical: a background, a part before the value, a part
// after it and a knob at it. Values snap to whole steps; a change can be animated, the shown (visual) value
// moving from the old to the new one over a duration along a curve, and the shown fraction can be reshaped by
// a second curve. Every change fires a cancellable change event.

#include <string>

#include "vuz/scenes/scene2d/ui/Widget.h"
#include "vuz/scenes/scene2d/utils/Disableable.h"

namespace vuz {

class Drawable;
class Interpolation;
class Skin;

class ProgressBar : public Widget, public Disableable {
public:
    // The drawables of a bar, each optional; shared by the bars that use it. Layout always takes the size of
    // the knob from `knob`, also while disabled.
    class ProgressBarStyle : public Object {
    public:
        ProgressBarStyle() = default;
        ProgressBarStyle(Ref<Drawable> background, Ref<Drawable> knob)
            : background(std::move(background)), knob(std::move(knob)) {}
        // Shares every drawable.
        explicit ProgressBarStyle(const ProgressBarStyle &style);

        Ref<Drawable> background, disabledBackground, knob, disabledKnob, knobBefore, disabledKnobBefore, knobAfter,
            disabledKnobAfter;
    };

    // Construction: min may equal max but not exceed it ("max must be > min. min,max: <min>, <max>"), the step
    // is positive ("stepSize must be > 0: <step>"); the value starts at min and the bar at its preferred size.
    // A skin gives its style named "default-horizontal" or "default-vertical", or the one named.
    ProgressBar(float min, float max, float stepSize, bool vertical, const Ref<ProgressBarStyle> &style);
    ProgressBar(float min, float max, float stepSize, bool vertical, const Ref<Skin> &skin);
    ProgressBar(float min, float max, float stepSize, bool vertical, const Ref<Skin> &skin,
                const std::string &styleName);

    // Style: "style cannot be null."; invalidates the hierarchy.
    virtual void setStyle(const Ref<ProgressBarStyle> &style);
    Ref<ProgressBarStyle> getStyle() const { return style_; }

    // Values
    virtual float getValue() const { return value_; }
    // The value shown: between the old and the new value while a change animates.
    virtual float getVisualValue() const;
    // Ends the animation at once.
    virtual void updateVisualValue() { animateTime_ = 0; }
    // 0 for an empty range.
    virtual float getPercent() const;
    virtual float getVisualPercent() const;
    // Rounds to a step and clamps; false when that is the current value or a listener cancelled the change.
    virtual bool setValue(float value);
    // To the nearest whole step, halves up.
    virtual float round(float value) const;
    virtual float clamp(float value) const;
    // "min must be <= max: <min> <= <max>"; a value outside the new range moves to its nearer end.
    virtual void setRange(float min, float max);
    // "steps must be > 0: <step>"; the value is not rounded again.
    virtual void setStepSize(float stepSize);
    virtual float getMinValue() const { return min_; }
    virtual float getMaxValue() const { return max_; }
    virtual float getStepSize() const { return stepSize_; }

    // Drawables for the current state.
    virtual Ref<Drawable> getBackgroundDrawable();
    virtual Ref<Drawable> getKnobDrawable();
    virtual Ref<Drawable> getKnobBeforeDrawable();
    virtual Ref<Drawable> getKnobAfterDrawable();
    // The knob's offset along the bar from its start, set when the bar draws.
    virtual float getKnobPosition() const { return position_; }

    // Animation and look
    virtual void setAnimateDuration(float duration) { animateDuration_ = duration; }
    // "animateInterpolation cannot be null."
    virtual void setAnimateInterpolation(const Ref<Interpolation> &interpolation);
    virtual void setVisualInterpolation(const Ref<Interpolation> &interpolation) {
        visualInterpolation_ = interpolation;
    }
    // Drawn positions and sizes to whole units.
    virtual void setRound(bool round) { round_ = round; }
    virtual bool isAnimating() const { return animateTime_ > 0; }
    void setDisabled(bool disabled) override { disabled_ = disabled; }
    bool isDisabled() const override { return disabled_; }
    virtual bool isVertical() const { return vertical_; }
    virtual void setProgrammaticChangeEvents(bool programmaticChangeEvents) {
        programmaticChangeEvents_ = programmaticChangeEvents;
    }

    // Widget overrides: a horizontal bar prefers 140 wide and the knob's or background's height, a vertical
    // one the other way round.
    void act(float delta) override;
    void draw(Batch &batch, float parentAlpha) override;
    float getPrefWidth() override;
    float getPrefHeight() override;

protected:
    // Draws through the rounding setting.
    void drawRound(Batch &batch, Drawable &drawable, float x, float y, float width, float height);
    // Fires a pooled change event at the bar; true when a listener cancelled it.
    bool fireChanged();

    Ref<ProgressBarStyle> style_;
    float min_, max_, stepSize_;
    float value_;
    float animateFromValue_ = 0;
    float position_ = 0;
    const bool vertical_;
    float animateDuration_ = 0, animateTime_ = 0;
    Ref<Interpolation> animateInterpolation_;
    Ref<Interpolation> visualInterpolation_;
    bool disabled_ = false;
    bool round_ = true;
    bool programmaticChangeEvents_ = true;
};

} // namespace vuz
