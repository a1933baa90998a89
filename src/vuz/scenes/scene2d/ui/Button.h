#pragma once
// A table that can be pressed, checked and disabled: its own click listener toggles the checked state, every
// change of that state fires a change event (a cancelled one puts the state back), and it draws behind its
// cells the drawable of its style that fits the state, shifting its children by the style's offsets.

#include <memory>

#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/scene2d/utils/ClickListener.h"
#include "vuz/scenes/scene2d/utils/Disableable.h"

namespace vuz {

class ButtonGroup;

class Button : public Table, public Disableable {
public:
    // The drawables of the states and the offsets of the children; shared by the buttons that use it.
    class ButtonStyle : public Object {
    public:
        ButtonStyle() = default;
        ButtonStyle(Ref<Drawable> up, Ref<Drawable> down, Ref<Drawable> checked)
            : up(std::move(up)), down(std::move(down)), checked(std::move(checked)) {}
        // Every field; the drawables shared.
        explicit ButtonStyle(const ButtonStyle &style);

        Ref<Drawable> up, down, over, focused, disabled, checked, checkedOver, checkedDown, checkedFocused;
        float pressedOffsetX = 0, pressedOffsetY = 0, unpressedOffsetX = 0, unpressedOffsetY = 0;
        float checkedOffsetX = 0, checkedOffsetY = 0;
    };

    // The button's own listener: a click toggles the state and always fires, unless the button is disabled.
    class ButtonClickListener : public ClickListener {
    public:
        explicit ButtonClickListener(Button &button) : button_(button) {}
        void clicked(InputEvent &event, float x, float y) override;

    private:
        Button &button_;
    };

    // Construction: without a style (a subclass sets one); with a style; with a first child and a style; with
    // the skin's style named "default" or given; from up, down and checked drawables. A style sizes the
    // button to its preferred size.
    Button();
    explicit Button(const Ref<ButtonStyle> &style);
    Button(const Ref<Actor> &child, const Ref<ButtonStyle> &style);
    explicit Button(const Ref<Skin> &skin, const std::string &styleName = "default");
    // The default style without setting the table's skin; a named one sets it.
    Button(const Ref<Actor> &child, const Ref<Skin> &skin);
    Button(const Ref<Actor> &child, const Ref<Skin> &skin, const std::string &styleName);
    Button(const Ref<Drawable> &up, const Ref<Drawable> &down = nullptr, const Ref<Drawable> &checked = nullptr);

    // The checked state: with the programmatic-events setting, or saying whether to fire.
    virtual void setChecked(bool isChecked) { setChecked(isChecked, programmaticChangeEvents_); }
    virtual void setChecked(bool isChecked, bool fireEvent);
    virtual void toggle() { setChecked(!isChecked_); }
    virtual bool isChecked() const { return isChecked_; }
    // The click listener's visual press, and its hover.
    virtual bool isPressed() const;
    virtual bool isOver() const;
    virtual const Ref<ButtonClickListener> &getClickListener() const { return clickListener_; }
    bool isDisabled() const override { return isDisabled_; }
    // Only stores the flag: the checked state stays, and code may still check the button.
    void setDisabled(bool isDisabled) override { isDisabled_ = isDisabled; }
    virtual void setProgrammaticChangeEvents(bool programmaticChangeEvents) {
        programmaticChangeEvents_ = programmaticChangeEvents;
    }
    // "style cannot be null."; the background follows at once.
    virtual void setStyle(const Ref<ButtonStyle> &style);
    virtual Ref<ButtonStyle> getStyle() const { return style_; }
    virtual Ref<ButtonGroup> getButtonGroup() const { return buttonGroup_.lock(); }
    // The style's drawable for the current state: disabled, pressed, over, checked, focused, up.
    virtual Ref<Drawable> getBackgroundDrawable() const;

    // Table overrides: the preferred size is at least the up, down and checked drawables' minimum size, and
    // the minimum size is the preferred size.
    void draw(Batch &batch, float parentAlpha) override;
    float getPrefWidth() override;
    float getPrefHeight() override;
    float getMinWidth() override { return getPrefWidth(); }
    float getMinHeight() override { return getPrefHeight(); }

private:
    friend class ButtonGroup;

    void initialize();

    Ref<ButtonStyle> style_;
    bool isChecked_ = false;
    bool isDisabled_ = false;
    std::weak_ptr<ButtonGroup> buttonGroup_;
    Ref<ButtonClickListener> clickListener_;
    bool programmaticChangeEvents_ = true;
};

} // namespace vuz
