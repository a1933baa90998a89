#pragma once
// A progress bar whose knob the user drags: the pointer's place along the bar becomes a value (through the
// inverse of the visual curve), optionally snapped to a set of values unless shift is held, with over and down
// looks. The end of a drag always fires a change event, so listeners see isDragging() turn false.

#include "vuz/scenes/scene2d/InputListener.h"
#include "vuz/scenes/scene2d/ui/ProgressBar.h"

namespace vuz {

class FloatArray;

class Slider : public ProgressBar {
public:
    // The progress bar's drawables plus the looks under the mouse and while dragging, each optional.
    class SliderStyle : public ProgressBarStyle {
    public:
        SliderStyle() = default;
        SliderStyle(Ref<Drawable> background, Ref<Drawable> knob)
            : ProgressBarStyle(std::move(background), std::move(knob)) {}
        // Shares every drawable.
        explicit SliderStyle(const SliderStyle &style);

        Ref<Drawable> backgroundOver, backgroundDown, knobOver, knobDown, knobBeforeOver, knobBeforeDown, knobAfterOver,
            knobAfterDown;
    };

    // Drags the knob with one pointer at a time.
    class SliderDragListener : public InputListener {
    public:
        explicit SliderDragListener(Slider &slider) : slider_(slider) {}
        bool touchDown(InputEvent &event, float x, float y, int pointer, int button) override;
        void touchUp(InputEvent &event, float x, float y, int pointer, int button) override;
        void touchDragged(InputEvent &event, float x, float y, int pointer) override;
        void enter(InputEvent &event, float x, float y, int pointer, Actor *fromActor) override;
        void exit(InputEvent &event, float x, float y, int pointer, Actor *toActor) override;

    private:
        Slider &slider_;
    };

    // Construction as the progress bar's; a skin gives its slider style named "default-horizontal" or
    // "default-vertical", or the one named.
    Slider(float min, float max, float stepSize, bool vertical, const Ref<SliderStyle> &style);
    Slider(float min, float max, float stepSize, bool vertical, const Ref<Skin> &skin);
    Slider(float min, float max, float stepSize, bool vertical, const Ref<Skin> &skin, const std::string &styleName);

    // The style as a slider style; null when the slider was given a plain progress bar style. Hides the bar's.
    Ref<SliderStyle> getStyle() const;

    // State
    virtual bool isOver() const { return mouseOver_; }
    virtual bool isDragging() const { return draggingPointer_ != -1; }
    // The only mouse button that starts a drag; -1 accepts any.
    virtual void setButton(int button) { button_ = button; }

    // Pointer to value: places the knob at the pointer (slider coordinates) and sets the value; returns whether
    // the value changed. Without a background the bar has no margins.
    virtual bool calculatePositionAndValue(float x, float y);
    // The nearest snap value within the threshold (the earlier one on a tie), else the value itself.
    virtual float snap(float value) const;
    // The values are kept, not copied; null turns snapping off.
    virtual void setSnapToValues(Ref<FloatArray> values, float threshold);
    virtual void setVisualInterpolationInverse(const Ref<Interpolation> &interpolation) {
        visualInterpolationInverse_ = interpolation;
    }
    // Sets the value at that fraction of the bar, through the inverse curve.
    virtual void setVisualPercent(float percent);

    // Drawables: disabled, then down while dragging, then over under the mouse, then the normal one.
    Ref<Drawable> getBackgroundDrawable() override;
    Ref<Drawable> getKnobDrawable() override;
    Ref<Drawable> getKnobBeforeDrawable() override;
    Ref<Drawable> getKnobAfterDrawable() override;

private:
    // The first set of the state's variants and the normal drawable.
    Ref<Drawable> pick(const Ref<Drawable> &disabled, Ref<Drawable> SliderStyle::*down,
                       Ref<Drawable> SliderStyle::*over, const Ref<Drawable> &normal) const;

    int button_ = -1;
    int draggingPointer_ = -1;
    bool mouseOver_ = false;
    Ref<Interpolation> visualInterpolationInverse_;
    Ref<FloatArray> snapValues_;
    float threshold_ = 0;
};

} // namespace vuz
