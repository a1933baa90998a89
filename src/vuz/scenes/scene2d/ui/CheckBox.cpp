/*
 * Builds a text button with a check image in front of its label and registers it and its style by
 * name with the type system. The constructors end in setStyle, which keeps the style under its own
 * type; constructed() then needs that style to fill the cells. From there draw() picks the image's
 * drawable anew from the disabled, checked and over states.
 */
#include "vuz/scenes/scene2d/ui/CheckBox.h"

#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/scenes/viewport/Scaling.h"
#include "vuz/utils/Exceptions.h"

VUZ_TYPE(vuz::CheckBox::CheckBoxStyle) {
    using T = vuz::CheckBox::CheckBoxStyle;
    type.base<vuz::TextButton::TextButtonStyle>()
        .nested()
        .constructor()
        .field("checkboxOn", &T::checkboxOn)
        .field("checkboxOff", &T::checkboxOff)
        .field("checkboxOnOver", &T::checkboxOnOver)
        .field("checkboxOver", &T::checkboxOver)
        .field("checkboxOnDisabled", &T::checkboxOnDisabled)
        .field("checkboxOffDisabled", &T::checkboxOffDisabled);
}

VUZ_TYPE(vuz::CheckBox) {
    type.base<vuz::TextButton>();
}

namespace vuz {

CheckBox::CheckBoxStyle::CheckBoxStyle(Ref<Drawable> checkboxOff, Ref<Drawable> checkboxOn, Ref<BitmapFont> font,
                                       std::optional<Color> fontColor)
    : checkboxOn(std::move(checkboxOn)), checkboxOff(std::move(checkboxOff)) {
    this->font = std::move(font);
    this->fontColor = std::move(fontColor);
}

// The copy shares its drawables with the source. Fields are listed by hand, so a new drawable left
// out here would be null in copies.
CheckBox::CheckBoxStyle::CheckBoxStyle(const CheckBoxStyle &style)
    : TextButtonStyle(static_cast<const TextButtonStyle &>(style)), checkboxOn(style.checkboxOn),
      checkboxOff(style.checkboxOff), checkboxOnOver(style.checkboxOnOver), checkboxOver(style.checkboxOver),
      checkboxOnDisabled(style.checkboxOnDisabled), checkboxOffDisabled(style.checkboxOffDisabled) {}

CheckBox::CheckBox(std::string_view text, const Ref<CheckBoxStyle> &style) : TextButton(text, style) {
    // While the base constructor runs, a virtual call can't reach this class's setStyle, so style_
    // is still null until this call.
    setStyle(style);
}

CheckBox::CheckBox(std::string_view text, const Ref<Skin> &skin, const std::string &styleName)
    : CheckBox(text, skin->get<CheckBoxStyle>(styleName)) {}

void CheckBox::constructed() {
    TextButton::constructed();
    Ref<Label> label = getLabel();
    label->setAlignment(8);
    image_ = newImage();
    image_->setDrawable(style_->checkboxOff);
    // The local references keep label and image alive while the children are dropped and added
    // again in the new order.
    clearChildren();
    imageCell_ = &add(image_);
    add(label);
    setSize(getPrefWidth(), getPrefHeight());
}

Ref<Image> CheckBox::newImage() {
    return make<Image>(nullptr, Scaling::none);
}

void CheckBox::setStyle(const Ref<ButtonStyle> &style) {
    auto checkBoxStyle = std::dynamic_pointer_cast<CheckBoxStyle>(style);
    // Null fails the cast too, and the throw comes before style_ or the base has changed.
    if (!checkBoxStyle) throw ArgumentException("style must be a CheckBoxStyle.");
    style_ = checkBoxStyle;
    TextButton::setStyle(style);
}

void CheckBox::draw(Batch &batch, float parentAlpha) {
    Ref<Drawable> checkbox;
    if (isDisabled()) {
        if (isChecked() && style_->checkboxOnDisabled)
            checkbox = style_->checkboxOnDisabled;
        else
            checkbox = style_->checkboxOffDisabled;
    }
    // Reached when enabled, or when disabled without a fitting drawable: a checked, disabled box
    // with just checkboxOn and checkboxOff set shows checkboxOn.
    if (!checkbox) {
        bool over = isOver() && !isDisabled();
        if (isChecked() && style_->checkboxOn)
            checkbox = over && style_->checkboxOnOver ? style_->checkboxOnOver : style_->checkboxOn;
        else if (over && style_->checkboxOver)
            checkbox = style_->checkboxOver;
        else
            checkbox = style_->checkboxOff;
    }
    image_->setDrawable(checkbox);
    TextButton::draw(batch, parentAlpha);
}

} // namespace vuz
