/*
 * Makes a table work as a button that keeps a checked state. The click listener supplies the
 * pressed and over states and turns a click into setChecked, which asks the button group and then
 * fires a change event that can be cancelled. Each draw picks the background and the child offset
 * from the current state and the style. The constructors run initialize before setStyle, because
 * choosing a background reads the listener created there.
 */
#include "vuz/scenes/scene2d/ui/Button.h"

#include <algorithm>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/ButtonGroup.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/ChangeListener.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/Pools.h"

VUZ_TYPE(vuz::Button::ButtonStyle) {
    using T = vuz::Button::ButtonStyle;
    type.nested()
        .constructor()
        .field("up", &T::up)
        .field("down", &T::down)
        .field("over", &T::over)
        .field("focused", &T::focused)
        .field("disabled", &T::disabled)
        .field("checked", &T::checked)
        .field("checkedOver", &T::checkedOver)
        .field("checkedDown", &T::checkedDown)
        .field("checkedFocused", &T::checkedFocused)
        .field("pressedOffsetX", &T::pressedOffsetX)
        .field("pressedOffsetY", &T::pressedOffsetY)
        .field("unpressedOffsetX", &T::unpressedOffsetX)
        .field("unpressedOffsetY", &T::unpressedOffsetY)
        .field("checkedOffsetX", &T::checkedOffsetX)
        .field("checkedOffsetY", &T::checkedOffsetY);
}

VUZ_TYPE(vuz::Button) {
    type.base<vuz::Table>().method("getStyle", &vuz::Button::getStyle).method("setStyle", &vuz::Button::setStyle);
}

namespace vuz {

// The copy shares the drawables with its source. A field added to the style has to be added here
// too, or copies get its default.
Button::ButtonStyle::ButtonStyle(const ButtonStyle &style)
    : Object(), up(style.up), down(style.down), over(style.over), focused(style.focused), disabled(style.disabled),
      checked(style.checked), checkedOver(style.checkedOver), checkedDown(style.checkedDown),
      checkedFocused(style.checkedFocused), pressedOffsetX(style.pressedOffsetX), pressedOffsetY(style.pressedOffsetY),
      unpressedOffsetX(style.unpressedOffsetX), unpressedOffsetY(style.unpressedOffsetY),
      checkedOffsetX(style.checkedOffsetX), checkedOffsetY(style.checkedOffsetY) {}

void Button::ButtonClickListener::clicked(InputEvent &, float, float) {
    // Tested here and not in setChecked, so code can still change a disabled button.
    if (button_.isDisabled()) return;
    button_.setChecked(!button_.isChecked(), true);
}

Button::Button() {
    initialize();
}

Button::Button(const Ref<ButtonStyle> &style) {
    initialize();
    setStyle(style);
    // Comes after setStyle, since the preferred size counts the style's drawables. Inside a
    // constructor these calls reach Button's own versions, not a subclass's overrides.
    setSize(getPrefWidth(), getPrefHeight());
}

Button::Button(const Ref<Actor> &child, const Ref<ButtonStyle> &style) {
    initialize();
    add(child);
    setStyle(style);
    setSize(getPrefWidth(), getPrefHeight());
}

Button::Button(const Ref<Skin> &skin, const std::string &styleName) : Table(skin) {
    initialize();
    setStyle(skin->get<ButtonStyle>(styleName));
    setSize(getPrefWidth(), getPrefHeight());
}

Button::Button(const Ref<Actor> &child, const Ref<Skin> &skin) : Button(child, skin->get<ButtonStyle>()) {}

Button::Button(const Ref<Actor> &child, const Ref<Skin> &skin, const std::string &styleName)
    : Button(child, skin->get<ButtonStyle>(styleName)) {
    // The constructor delegated to builds the table without a skin, so it is set afterwards.
    setSkin(skin);
}

Button::Button(const Ref<Drawable> &up, const Ref<Drawable> &down, const Ref<Drawable> &checked)
    : Button(make<ButtonStyle>(up, down, checked)) {}

void Button::initialize() {
    setTouchable(Touchable::enabled);
    clickListener_ = make<ButtonClickListener>(*this);
    addListener(clickListener_);
}

void Button::setChecked(bool isChecked, bool fireEvent) {
    if (isChecked_ == isChecked) return;
    // The strong reference keeps the group alive for undoCheck after the listeners have run; it is
    // null for a button without a group.
    Ref<ButtonGroup> group = buttonGroup_.lock();
    if (group && !group->canCheck(*this, isChecked)) return;
    // Changed before the event is fired, so listeners already see the new state.
    isChecked_ = isChecked;
    if (fireEvent) {
        Ref<ChangeListener::ChangeEvent> changeEvent = Pools::obtain<ChangeListener::ChangeEvent>();
        // True means a listener cancelled the event, and the old state is put back.
        if (fire(*changeEvent)) {
            isChecked_ = !isChecked;
            // The group recorded the change; a cancelled one must not stay in its bookkeeping.
            if (group) group->undoCheck(*this, isChecked);
        }
        Pools::free(changeEvent);
    }
}

bool Button::isPressed() const {
    return clickListener_->isVisualPressed();
}

bool Button::isOver() const {
    return clickListener_->isOver();
}

void Button::setStyle(const Ref<ButtonStyle> &style) {
    if (!style) throw ArgumentException("style cannot be null.");
    style_ = style;
    setBackground(getBackgroundDrawable());
}

// The first match wins, in the order disabled, pressed, over, checked, focused, up. A drawable the
// style lacks falls through to the next case, so a pressed button without a down drawable can
// still show its over look. The result is null without a style, or when up is reached and is null.
Ref<Drawable> Button::getBackgroundDrawable() const {
    if (!style_) return nullptr;
    if (isDisabled() && style_->disabled) return style_->disabled;
    if (isPressed()) {
        if (isChecked() && style_->checkedDown) return style_->checkedDown;
        if (style_->down) return style_->down;
    }
    if (isOver()) {
        if (isChecked()) {
            // The plain over drawable is held back for a checked button, so with only over and
            // checked set, hovering still shows checked.
            if (style_->checkedOver) return style_->checkedOver;
        } else if (style_->over) {
            return style_->over;
        }
    }
    bool focused = hasKeyboardFocus();
    if (isChecked()) {
        if (focused && style_->checkedFocused) return style_->checkedFocused;
        if (style_->checked) return style_->checked;
        if (isOver() && style_->over) return style_->over;
    }
    if (focused && style_->focused) return style_->focused;
    return style_->up;
}

void Button::draw(Batch &batch, float parentAlpha) {
    // Layout is settled before the children are shifted; a layout after the shift could reposition
    // them, and shifting back would then leave them displaced.
    validate();
    // Chosen again each frame, since press, hover, focus and checked state change without a call
    // to setStyle.
    setBackground(getBackgroundDrawable());
    if (!style_) {
        Table::draw(batch, parentAlpha);
        return;
    }

    float offsetX, offsetY;
    // A disabled button takes the unpressed offset even when pressed or checked.
    if (isPressed() && !isDisabled()) {
        offsetX = style_->pressedOffsetX;
        offsetY = style_->pressedOffsetY;
    } else if (isChecked() && !isDisabled()) {
        offsetX = style_->checkedOffsetX;
        offsetY = style_->checkedOffsetY;
    } else {
        offsetX = style_->unpressedOffsetX;
        offsetY = style_->unpressedOffsetY;
    }
    bool offset = offsetX != 0 || offsetY != 0;

    SnapshotArray<Ref<Actor>> &children = getChildren();
    if (offset) {
        // The shift lasts only for the drawing: with an offset of -1, a child at 10 is drawn at 9
        // and then put back at 10.
        for (int32_t i = 0; i < children.size; i++)
            children.items[i]->moveBy(offsetX, offsetY);
    }
    Table::draw(batch, parentAlpha);
    if (offset) {
        for (int32_t i = 0; i < children.size; i++)
            children.items[i]->moveBy(-offsetX, -offsetY);
    }

    // Draw once more when the visual press lapses, so the released look shows.
    Stage *stage = getStage();
    if (stage && stage->getActionsRequestRendering() && isPressed() != clickListener_->isPressed() && Vuz::graphics)
        Vuz::graphics->requestRendering();
}

// Takes the largest of the table's own width and the minimum widths of up, down and checked, so
// that switching among these does not change the preferred size. A table of 40 with drawables of
// 30, 60 and 50 gives 60. The over, focused and disabled drawables do not count.
float Button::getPrefWidth() {
    float width = Table::getPrefWidth();
    if (style_) {
        if (style_->up) width = std::max(width, style_->up->getMinWidth());
        if (style_->down) width = std::max(width, style_->down->getMinWidth());
        if (style_->checked) width = std::max(width, style_->checked->getMinWidth());
    }
    return width;
}

// The same rule as for the width, with the same three drawables.
float Button::getPrefHeight() {
    float height = Table::getPrefHeight();
    if (style_) {
        if (style_->up) height = std::max(height, style_->up->getMinHeight());
        if (style_->down) height = std::max(height, style_->down->getMinHeight());
        if (style_->checked) height = std::max(height, style_->checked->getMinHeight());
    }
    return height;
}

} // namespace vuz
