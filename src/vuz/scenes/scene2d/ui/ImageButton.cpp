/*
 * Builds a button around one image cell and keeps its drawable in step with the button's state.
 * The constructor takes the style, but the image does not exist until constructed() runs; from
 * then on setStyle and draw call updateImage, which asks getImageDrawable for the drawable of the
 * current state. Subclasses can override newImage or getImageDrawable to change what is shown.
 */
#include "vuz/scenes/scene2d/ui/ImageButton.h"

#include "vuz/scenes/scene2d/ui/ButtonStates.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/scenes/viewport/Scaling.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ObjectTraits.h"

VUZ_TYPE(vuz::ImageButton::ImageButtonStyle) {
    using T = vuz::ImageButton::ImageButtonStyle;
    type.base<vuz::Button::ButtonStyle>()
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

VUZ_TYPE(vuz::ImageButton) {
    type.base<vuz::Button>();
}

namespace vuz {

// The drawables are shared, not cloned. The list is written by hand, so a new field must be added
// here too, or copies would lose it.
ImageButton::ImageButtonStyle::ImageButtonStyle(const ImageButtonStyle &style)
    : ButtonStyle(static_cast<const ButtonStyle &>(style)), imageUp(style.imageUp), imageDown(style.imageDown),
      imageOver(style.imageOver), imageDisabled(style.imageDisabled), imageChecked(style.imageChecked),
      imageCheckedDown(style.imageCheckedDown), imageCheckedOver(style.imageCheckedOver) {}

// setStyle is called here because a virtual call from Button's constructor cannot reach this
// class's override, which fills style_.
ImageButton::ImageButton(const Ref<ImageButtonStyle> &style) : Button(style) {
    setStyle(style);
}

ImageButton::ImageButton(const Ref<Skin> &skin, const std::string &styleName)
    : ImageButton(skin->get<ImageButtonStyle>(styleName)) {
    setSkin(skin);
}

ImageButton::ImageButton(const Ref<Drawable> &imageUp, const Ref<Drawable> &imageDown,
                         const Ref<Drawable> &imageChecked)
    : ImageButton(make<ImageButtonStyle>(nullptr, nullptr, nullptr, imageUp, imageDown, imageChecked)) {}

void ImageButton::constructed() {
    Button::constructed();
    image_ = newImage();
    add(image_);
    // The drawable goes in before setSize so that the preferred size can count it.
    updateImage();
    setSize(getPrefWidth(), getPrefHeight());
}

Ref<Image> ImageButton::newImage() {
    return make<Image>(nullptr, Scaling::fit);
}

void ImageButton::setStyle(const Ref<ButtonStyle> &style) {
    auto imageButtonStyle = std::dynamic_pointer_cast<ImageButtonStyle>(style);
    // Thrown before anything is stored, so a wrong or null style leaves the old one in place.
    if (!imageButtonStyle) throw ArgumentException("style must be an ImageButtonStyle.");
    style_ = imageButtonStyle;
    Button::setStyle(style);
    if (image_) updateImage();
}

Ref<Drawable> ImageButton::getImageDrawable() const {
    return button_states::imageDrawable(*style_, *this);
}

void ImageButton::updateImage() {
    image_->setDrawable(getImageDrawable());
}

Cell *ImageButton::getImageCell() const {
    return getCell(image_.get());
}

void ImageButton::draw(Batch &batch, float parentAlpha) {
    // Run on each draw, so a state change needs no notification; setDrawable returns at once when
    // the drawable is unchanged.
    updateImage();
    Button::draw(batch, parentAlpha);
}

std::string ImageButton::toString() const {
    if (!getName().empty()) return getName();
    std::string className = Class::of(*this)->getSimpleName();
    if (className.find('$') != std::string::npos) className = "ImageButton " + className;
    const Ref<Drawable> &drawable = image_->getDrawable();
    return className + ": " + (drawable ? textOf(std::dynamic_pointer_cast<Object>(drawable)) : "null");
}

} // namespace vuz
