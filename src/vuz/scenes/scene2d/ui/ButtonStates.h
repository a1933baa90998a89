#pragma once
// Internal to the buttons; use TextButton, ImageButton or ImageTextButton. The choices by button state that
// several button kinds share.

#include <optional>

#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/ui/Button.h"

namespace vuz::button_states {

// The image drawable of a style with the seven image fields: disabled, pressed, over, checked, else up.
template <class Style> Ref<Drawable> imageDrawable(const Style &style, const Button &button) {
    if (button.isDisabled() && style.imageDisabled) return style.imageDisabled;
    if (button.isPressed()) {
        if (button.isChecked() && style.imageCheckedDown) return style.imageCheckedDown;
        if (style.imageDown) return style.imageDown;
    }
    if (button.isOver()) {
        if (button.isChecked()) {
            if (style.imageCheckedOver) return style.imageCheckedOver;
        } else if (style.imageOver) {
            return style.imageOver;
        }
    }
    if (button.isChecked()) {
        if (style.imageChecked) return style.imageChecked;
        if (button.isOver() && style.imageOver) return style.imageOver;
    }
    return style.imageUp;
}

// The font colour of a style with the nine colour fields: disabled, pressed, over, checked, focused, else the
// base colour.
template <class Style> std::optional<Color> fontColor(const Style &style, const Button &button) {
    if (button.isDisabled() && style.disabledFontColor) return style.disabledFontColor;
    if (button.isPressed()) {
        if (button.isChecked() && style.checkedDownFontColor) return style.checkedDownFontColor;
        if (style.downFontColor) return style.downFontColor;
    }
    if (button.isOver()) {
        if (button.isChecked()) {
            if (style.checkedOverFontColor) return style.checkedOverFontColor;
        } else if (style.overFontColor) {
            return style.overFontColor;
        }
    }
    bool focused = button.hasKeyboardFocus();
    if (button.isChecked()) {
        if (focused && style.checkedFocusedFontColor) return style.checkedFocusedFontColor;
        if (style.checkedFontColor) return style.checkedFontColor;
        if (button.isOver() && style.overFontColor) return style.overFontColor;
    }
    if (focused && style.focusedFontColor) return style.focusedFontColor;
    return style.fontColor;
}

} // namespace vuz::button_states
