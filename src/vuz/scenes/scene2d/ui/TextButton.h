#pragma once
// A button whose one cell holds a label; its style adds a font and a font colour per button state, and the
// label takes the colour of the current state every time the button draws.

#include <optional>
#include <string>
#include <string_view>

#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Label.h"

namespace vuz {

class BitmapFont;

class TextButton : public Button {
public:
    class TextButtonStyle : public ButtonStyle {
    public:
        TextButtonStyle() = default;
        TextButtonStyle(Ref<Drawable> up, Ref<Drawable> down, Ref<Drawable> checked, Ref<BitmapFont> font)
            : ButtonStyle(std::move(up), std::move(down), std::move(checked)), font(std::move(font)) {}
        // The button part and the font shared, the colours copied.
        explicit TextButtonStyle(const TextButtonStyle &style);

        Ref<BitmapFont> font;
        std::optional<Color> fontColor, downFontColor, overFontColor, focusedFontColor, disabledFontColor;
        std::optional<Color> checkedFontColor, checkedDownFontColor, checkedOverFontColor, checkedFocusedFontColor;
    };

    // Construction: with a style, or the skin's style named "default" or given (which also sets the table's
    // skin). The label is made once the button is complete (newLabel may be overridden), centred, in a cell
    // that expands and fills; the button takes its preferred size.
    TextButton(std::string_view text, const Ref<TextButtonStyle> &style);
    TextButton(std::string_view text, const Ref<Skin> &skin, const std::string &styleName = "default");
    void constructed() override;

    // "style cannot be null" (a null-reference error) and "style must be a TextButtonStyle."; the label takes
    // the new font and base colour at once.
    void setStyle(const Ref<ButtonStyle> &style) override;
    virtual const Ref<TextButtonStyle> &getTextButtonStyle() const { return style_; }
    // The font colour of the current state: disabled, pressed, over, checked, focused, else the base colour.
    virtual std::optional<Color> getFontColor() const;
    // "label cannot be null."
    virtual void setLabel(const Ref<Label> &label);
    virtual const Ref<Label> &getLabel() const { return label_; }
    virtual Cell *getLabelCell() const;
    virtual void setText(std::string_view text);
    virtual StringBuilder &getText();

    // Sets the label's font colour for the state, then draws as a button.
    void draw(Batch &batch, float parentAlpha) override;
    // The name, or the type's simple name, then ": " and the text.
    std::string toString() const override;

protected:
    virtual Ref<Label> newLabel(std::string_view text, const Ref<Label::LabelStyle> &style);

private:
    Ref<Label> label_;
    Ref<TextButtonStyle> style_;
    std::string pendingText_;
};

} // namespace vuz
