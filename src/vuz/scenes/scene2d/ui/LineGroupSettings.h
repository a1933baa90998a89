#pragma once
// Internal to HorizontalGroup and VerticalGroup; use them. The settings both share, with fluent setters that
// store their argument and return the group without invalidating it (the next measurement picks them up).

#include "vuz/scenes/scene2d/ui/WidgetGroup.h"

namespace vuz {

class ShapeRenderer;

template <class Self> class LineGroupSettings : public WidgetGroup {
public:
    // Gaps and pads
    Self &space(float space);
    float getSpace() const { return space_; }
    Self &wrapSpace(float wrapSpace);
    float getWrapSpace() const { return wrapSpace_; }
    Self &pad(float pad);
    Self &pad(float top, float left, float bottom, float right);
    Self &padTop(float padTop);
    Self &padLeft(float padLeft);
    Self &padBottom(float padBottom);
    Self &padRight(float padRight);
    float getPadTop() const { return padTop_; }
    float getPadLeft() const { return padLeft_; }
    float getPadBottom() const { return padBottom_; }
    float getPadRight() const { return padRight_; }

    // Placement of the whole block: center() replaces every bit, the sides change their own axis only.
    Self &align(int align);
    Self &center();
    Self &top();
    Self &left();
    Self &bottom();
    Self &right();
    int getAlign() const { return align_; }

    // Sizing and order
    Self &fill();
    Self &fill(float fill);
    float getFill() const { return fill_; }
    Self &expand();
    Self &expand(bool expand);
    bool getExpand() const { return expand_; }
    // Expand and fill 1.
    Self &grow();
    Self &wrap();
    Self &wrap(bool wrap);
    bool getWrap() const { return wrap_; }
    Self &reverse();
    Self &reverse(bool reverse);
    bool getReverse() const { return reverse_; }
    void setRound(bool round) { round_ = round; }

    void invalidate() override;

protected:
    // Touchable for the children only.
    explicit LineGroupSettings(int align);

    Self &self() { return static_cast<Self &>(*this); }
    // Sets the side's bit and clears the opposite one.
    static int withSide(int align, int side, int opposite) { return (align | side) & ~opposite; }
    // The actor's outline, then the content area inside the pads, when debugging.
    void drawDebugBounds(ShapeRenderer &shapes) override;
    // Rounded halves up when rounding is on.
    void place(Actor &child, float x, float y, float width, float height) const;

    float prefWidth_ = 0, prefHeight_ = 0;
    bool sizeInvalid_ = true;
    int align_;
    bool reverse_ = false;
    bool round_ = true;
    bool wrap_ = false;
    bool expand_ = false;
    float space_ = 0, wrapSpace_ = 0, fill_ = 0;
    float padTop_ = 0, padLeft_ = 0, padBottom_ = 0, padRight_ = 0;
};

} // namespace vuz
