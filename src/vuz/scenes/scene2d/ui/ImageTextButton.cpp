/*
 * Combines an image and a label in one button, both following the button's state. The text waits
 * in pendingText_ until constructed() creates and adds the two children; setStyle skips whichever
 * does not exist yet, which is why constructed() calls it again. After that, draw refreshes the
 * image's drawable and the label's font colour. The label's style object is edited in place, so it
 * should belong to this button alone.
 */
#include "vuz/scenes/scene2d/ui/ImageTextButton.h"

#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/scenes/scene2d/ui/ButtonStates.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/scenes/viewport/Scaling.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/Text.h"

VUZ_TYPE(vuz::ImageTextButton::ImageTextButtonStyle) {
    using T = vuz::ImageTextButton::ImageTextButtonStyle;
    type.base<vuz::TextButton::TextButtonStyle>()
        .nested()
        .constructor()
        .field("imageUp", &T::imageUp)
        .field("imageDown", &T::imageDown)
        .field("imageOver", &T::imageOver)
        .field("imageDisabled", &T::imageDisabled)
        .field("imageChecked", &T::imageChecked)
        .field("imageCheckedDown", &T::imageCheckedDown)
        .field("imageCheckedOver", &T::imageCheckedOver);
}

// The button itself is a plain Button, although its style extends that of TextButton.
VUZ_TYPE(vuz::ImageTextButton) {
    type.base<vuz::Button>();
}

namespace vuz {

ImageTextButton::ImageTextButtonStyle::ImageTextButtonStyle(const ImageTextButtonStyle &style)
    : TextButtonStyle(static_cast<const TextButtonStyle &>(style)), imageUp(style.imageUp), imageDown(style.imageDown),
      imageOver(style.imageOver), imageDisabled(style.imageDisabled), imageChecked(style.imageChecked),
      imageCheckedDown(style.imageCheckedDown), imageCheckedOver(style.imageCheckedOver) {}

ImageTextButton::ImageTextButton(std::string_view text, const Ref<ImageTextButtonStyle> &style)
    : Button(style), pendingText_(text) {
    setStyle(style);
    defaults().space(3);
}

ImageTextButton::ImageTextButton(std::string_view text, const Ref<Skin> &skin, const std::string &styleName)
    : ImageTextButton(text, skin->get<ImageTextButtonStyle>(styleName)) {
    setSkin(skin);
}

void ImageTextButton::constructed() {
    Button::constructed();
    image_ = newImage();
    // The label gets a style object of its own: setStyle and draw write the font and colour into
    // it, which would otherwise reach other labels using the same object.
    label_ = newLabel(pendingText_, make<Label::LabelStyle>(style_->font, style_->fontColor));
    pendingText_.clear();
    label_->setAlignment(1);
    add(image_);
    add(label_);
    // Fills the image and label before the button takes its preferred size on the next line.
    setStyle(style_);
    setSize(getPrefWidth(), getPrefHeight());
}

Ref<Image> ImageTextButton::newImage() {
    return make<Image>(nullptr, Scaling::fit);
}

Ref<Label> ImageTextButton::newLabel(std::string_view text, const Ref<Label::LabelStyle> &style) {
    return make<Label>(text, style);
}

void ImageTextButton::setStyle(const Ref<ButtonStyle> &style) {
    auto imageTextButtonStyle = std::dynamic_pointer_cast<ImageTextButtonStyle>(style);
    if (!imageTextButtonStyle) throw ArgumentException("style must be a ImageTextButtonStyle.");
    style_ = imageTextButtonStyle;
    Button::setStyle(style);
    if (image_) updateImage();
    if (label_) {
        const Ref<Label::LabelStyle> &labelStyle = label_->getStyle();
        labelStyle->font = imageTextButtonStyle->font;
        labelStyle->fontColor = getFontColor();
        label_->setStyle(labelStyle);
    }
}

Ref<Drawable> ImageTextButton::getImageDrawable() const {
    return button_states::imageDrawable(*style_, *this);
}

void ImageTextButton::updateImage() {
    image_->setDrawable(getImageDrawable());
}

std::optional<Color> ImageTextButton::getFontColor() const {
    return button_states::fontColor(*style_, *this);
}

Cell *ImageTextButton::getImageCell() const {
    return getCell(image_.get());
}

void ImageTextButton::setLabel(const Ref<Label> &label) {
    // The cell is found through the old label_, so it has to be fetched before label_ changes.
    // Later draws write the state's font colour into the new label's style.
    getLabelCell()->setActor(label);
    label_ = label;
}

Cell *ImageTextButton::getLabelCell() const {
    return getCell(label_.get());
}

void ImageTextButton::setText(std::string_view text) {
    label_->setText(text);
}

// Gives the label's own buffer; edits made through it do not pass through setText.
StringBuilder &ImageTextButton::getText() {
    return label_->getText();
}

void ImageTextButton::draw(Batch &batch, float parentAlpha) {
    updateImage();
    // The colour must be in the style before Button::draw, or this frame would be drawn with the
    // colour of the previous state.
    label_->getStyle()->fontColor = getFontColor();
    Button::draw(batch, parentAlpha);
}

std::string ImageTextButton::toString() const {
    if (!getName().empty()) return getName();
    std::string className = Class::of(*this)->getSimpleName();
    if (className.find('$') != std::string::npos) className = "ImageTextButton " + className;
    // With no drawable and the text OK, the result ends in ": null OK".
    const Ref<Drawable> &drawable = image_->getDrawable();
    return className + ": " + (drawable ? textOf(std::dynamic_pointer_cast<Object>(drawable)) : "null") + " " +
           toUtf8(label_->getTextView());
}

} // namespace vuz
