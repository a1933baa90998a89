/*
 * Builds a button around one label and keeps the label's font and colour in step with the button's
 * style. The constructors only store the text and the style; constructed() makes the label
 * afterwards, so label_ is null until then and the text accessors and draw need it to have run.
 * From then on setStyle passes a new font and base colour to the label, while draw overwrites the
 * label's colour with the one for the button's current state.
 */
#include "vuz/scenes/scene2d/ui/TextButton.h"

#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/scenes/scene2d/ui/ButtonStates.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

VUZ_TYPE(vuz::TextButton::TextButtonStyle) {
    using T = vuz::TextButton::TextButtonStyle;
    type.base<vuz::Button::ButtonStyle>()
        .nested()
        .constructor()
        .field("font", &T::font)
        .field("fontColor", &T::fontColor)
        .field("downFontColor", &T::downFontColor)
        .field("overFontColor", &T::overFontColor)
        .field("focusedFontColor", &T::focusedFontColor)
        .field("disabledFontColor", &T::disabledFontColor)
        .field("checkedFontColor", &T::checkedFontColor)
        .field("checkedDownFontColor", &T::checkedDownFontColor)
        .field("checkedOverFontColor", &T::checkedOverFontColor)
        .field("checkedFocusedFontColor", &T::checkedFocusedFontColor);
}

VUZ_TYPE(vuz::TextButton) {
    type.base<vuz::Button>();
}

namespace vuz {

TextButton::TextButtonStyle::TextButtonStyle(const TextButtonStyle &style)
    : ButtonStyle(static_cast<const ButtonStyle &>(style)), font(style.font), fontColor(style.fontColor),
      downFontColor(style.downFontColor), overFontColor(style.overFontColor), focusedFontColor(style.focusedFontColor),
      disabledFontColor(style.disabledFontColor), checkedFontColor(style.checkedFontColor),
      checkedDownFontColor(style.checkedDownFontColor), checkedOverFontColor(style.checkedOverFontColor),
      checkedFocusedFontColor(style.checkedFocusedFontColor) {}

// label_ is still null here, so setStyle only checks and stores the style.
TextButton::TextButton(std::string_view text, const Ref<TextButtonStyle> &style) : pendingText_(text) {
    setStyle(style);
}

TextButton::TextButton(std::string_view text, const Ref<Skin> &skin, const std::string &styleName)
    : TextButton(text, skin->get<TextButtonStyle>(styleName)) {
    setSkin(skin);
}

void TextButton::constructed() {
    Button::constructed();
    // The label gets a LabelStyle object of its own because draw writes the state colour into it;
    // a shared one would recolour its other users too.
    label_ = newLabel(pendingText_, make<Label::LabelStyle>(style_->font, style_->fontColor));
    pendingText_.clear();
    label_->setAlignment(1);
    add(label_).expand().fill();
    setSize(getPrefWidth(), getPrefHeight());
}

Ref<Label> TextButton::newLabel(std::string_view text, const Ref<Label::LabelStyle> &style) {
    return make<Label>(text, style);
}

void TextButton::setStyle(const Ref<ButtonStyle> &style) {
    // Both checks come before the first assignment, so a refused style leaves the button and its
    // label as they were.
    if (!style) throw NullReferenceException("style cannot be null");
    auto textButtonStyle = std::dynamic_pointer_cast<TextButtonStyle>(style);
    if (!textButtonStyle) throw ArgumentException("style must be a TextButtonStyle.");
    style_ = textButtonStyle;
    Button::setStyle(style);
    if (label_) {
        const Ref<Label::LabelStyle> &labelStyle = label_->getStyle();
        labelStyle->font = textButtonStyle->font;
        labelStyle->fontColor = textButtonStyle->fontColor;
        label_->setStyle(labelStyle);
    }
}

std::optional<Color> TextButton::getFontColor() const {
    return button_states::fontColor(*style_, *this);
}

void TextButton::setLabel(const Ref<Label> &label) {
    if (!label) throw ArgumentException("label cannot be null.");
    // The cell is looked up by the actor it holds, so this must run while label_ still names the
    // old label.
    getLabelCell()->setActor(label);
    label_ = label;
}

Cell *TextButton::getLabelCell() const {
    return getCell(label_.get());
}

void TextButton::setText(std::string_view text) {
    label_->setText(text);
}

StringBuilder &TextButton::getText() {
    return label_->getText();
}

void TextButton::draw(Batch &batch, float parentAlpha) {
    // This writes into the label's style object itself, so a label given to setLabel has its style
    // recoloured at each draw as well.
    label_->getStyle()->fontColor = getFontColor();
    Button::draw(batch, parentAlpha);
}

std::string TextButton::toString() const {
    if (!getName().empty()) return getName();
    std::string className = Class::of(*this)->getSimpleName();
    // A simple name that contains '$' gets a readable prefix: "Menu$1" with the text "Play" gives
    // "TextButton Menu$1: Play".
    if (className.find('$') != std::string::npos) className = "TextButton " + className;
    return className + ": " + toUtf8(label_->getTextView());
}

} // namespace vuz
