#pragma once
// An on-screen joystick: a round pad whose knob follows one finger within the pad and reports its
// displacement from the centre as a percentage vector (-1 to 1 on each axis, length at most 1). Touches in the
// central dead zone count as the centre; the knob returns to the centre on release unless told otherwise;
// every change of the percentage fires a cancellable change event.

#include <string>

#include "vuz/math/Circle.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/InputListener.h"
#include "vuz/scenes/scene2d/ui/Widget.h"

namespace vuz {

class Drawable;
class Skin;

class Touchpad : public Widget {
public:
    // The pad and knob drawables, each optional; shared by the pads that use it.
    class TouchpadStyle : public Object {
    public:
        TouchpadStyle() = default;
        TouchpadStyle(Ref<Drawable> background, Ref<Drawable> knob)
            : background(std::move(background)), knob(std::move(knob)) {}
        explicit TouchpadStyle(const TouchpadStyle &style) : Object(), background(style.background), knob(style.knob) {}

        Ref<Drawable> background, knob;
    };

    // Moves the knob with the first finger down; a second finger is refused.
    class TouchpadListener : public InputListener {
    public:
        explicit TouchpadListener(Touchpad &touchpad) : touchpad_(touchpad) {}
        bool touchDown(InputEvent &event, float x, float y, int pointer, int button) override;
        void touchDragged(InputEvent &event, float x, float y, int pointer) override;
        void touchUp(InputEvent &event, float x, float y, int pointer, int button) override;

    private:
        Touchpad &touchpad_;
    };

    // Construction: "deadzoneRadius must be >= 0" for a negative radius (0 makes only the exact centre dead);
    // the skin's style named "default" or given, or a style. Sized to the background.
    Touchpad(float deadzoneRadius, const Ref<Skin> &skin, const std::string &styleName = "default");
    Touchpad(float deadzoneRadius, const Ref<TouchpadStyle> &style);

    // Moves the knob for the point (pad coordinates); a touch-up reset centres it.
    virtual void calculatePositionAndValue(float x, float y, bool isTouchUp);
    // "style cannot be null"; invalidates the hierarchy.
    virtual void setStyle(const Ref<TouchpadStyle> &style);
    virtual const Ref<TouchpadStyle> &getStyle() const { return style_; }
    virtual bool isTouched() const { return touched_; }
    virtual bool getResetOnTouchUp() const { return resetOnTouchUp_; }
    virtual void setResetOnTouchUp(bool reset) { resetOnTouchUp_ = reset; }
    // The same check as the constructor's; the dead zone follows at the next layout.
    virtual void setDeadzone(float deadzoneRadius);
    // The knob's centre in pad coordinates, and its displacement.
    virtual float getKnobX() const { return knobPosition_.x; }
    virtual float getKnobY() const { return knobPosition_.y; }
    virtual float getKnobPercentX() const { return knobPercent_.x; }
    virtual float getKnobPercentY() const { return knobPercent_.y; }

    // Widget overrides: only the touch disc hits; each layout centres the knob without an event.
    void draw(Batch &batch, float parentAlpha) override;
    Actor *hit(float x, float y, bool touchable) override;
    void layout() override;
    float getPrefWidth() override;
    float getPrefHeight() override;

private:
    static float checkedRadius(float deadzoneRadius);

    Ref<TouchpadStyle> style_;
    bool touched_ = false;
    bool resetOnTouchUp_ = true;
    float deadzoneRadius_;
    Circle knobBounds_{0, 0, 0};
    Circle touchBounds_{0, 0, 0};
    Circle deadzoneBounds_{0, 0, 0};
    Vector2 knobPosition_;
    Vector2 knobPercent_;
};

} // namespace vuz
