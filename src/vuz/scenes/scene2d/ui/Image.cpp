/*
 * Fits a drawable into the widget's bounds and draws it there. layout turns the drawable's minimum
 * size, the scaling and the alignment into an offset and size relative to the widget; draw
 * validates first and then adds the widget's position to them. The preferred size comes from the
 * drawable alone, so a new scaling or alignment invalidates just this widget, while a drawable of
 * another size invalidates the hierarchy.
 */
#include "vuz/scenes/scene2d/ui/Image.h"

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/AlignBits.h"
#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"
#include "vuz/scenes/viewport/Scaling.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/ObjectTraits.h"

VUZ_TYPE(vuz::Image) {
    type.base<vuz::Widget>();
}

namespace vuz {

namespace {
using namespace align_bits;
}

Image::Image() : Image(Ref<Drawable>()) {}

Image::Image(const Ref<NinePatch> &patch) : Image(std::static_pointer_cast<Drawable>(make<NinePatchDrawable>(patch))) {}

Image::Image(const Ref<TextureRegion> &region)
    : Image(std::static_pointer_cast<Drawable>(make<TextureRegionDrawable>(region))) {}

Image::Image(const Ref<Texture> &texture)
    : Image(std::static_pointer_cast<Drawable>(make<TextureRegionDrawable>(texture))) {}

Image::Image(const Ref<Skin> &skin, const std::string &drawableName) : Image(skin->getDrawable(drawableName)) {}

Image::Image(const Ref<Drawable> &drawable) : Image(drawable, Scaling::stretch, 1) {}

// The size is set last because the preferred size reads drawable_. Just the address of scaling is
// kept, so that object must outlive the image.
Image::Image(const Ref<Drawable> &drawable, const Scaling &scaling, int32_t align) {
    setDrawable(drawable);
    scaling_ = &scaling;
    align_ = align;
    setSize(getPrefWidth(), getPrefHeight());
}

void Image::setDrawable(const Ref<Skin> &skin, const std::string &drawableName) {
    setDrawable(skin->getDrawable(drawableName));
}

void Image::setDrawable(const Ref<Drawable> &drawable) {
    if (drawable_ == drawable) return;
    // Compares while drawable_ still holds the old drawable. Swapping one 32 by 32 drawable for
    // another keeps the layout; going to 48 by 32 invalidates it.
    if (!drawable || getPrefWidth() != drawable->getMinWidth() || getPrefHeight() != drawable->getMinHeight())
        invalidateHierarchy();
    drawable_ = drawable;
}

void Image::setScaling(const Scaling *scaling) {
    if (!scaling) throw ArgumentException("scaling cannot be null.");
    scaling_ = scaling;
    invalidate();
}

void Image::setAlign(int32_t align) {
    align_ = align;
    invalidate();
}

float Image::getPrefWidth() {
    return drawable_ ? drawable_->getMinWidth() : 0;
}

float Image::getPrefHeight() {
    return drawable_ ? drawable_->getMinHeight() : 0;
}

void Image::layout() {
    if (!drawable_) return;
    float regionWidth = drawable_->getMinWidth();
    float regionHeight = drawable_->getMinHeight();
    float width = getWidth();
    float height = getHeight();

    // With Scaling::fit, a 100 by 50 region in bounds of 200 by 200 becomes 200 by 100 and is
    // centred at imageY_ 50. Below, LEFT and TOP win over their opposites.
    const Vector2 &size = scaling_->apply(regionWidth, regionHeight, width, height);
    imageWidth_ = size.x;
    imageHeight_ = size.y;

    if ((align_ & LEFT) != 0)
        imageX_ = 0;
    else if ((align_ & RIGHT) != 0)
        imageX_ = static_cast<float>(toInt(width - imageWidth_));
    else
        imageX_ = static_cast<float>(toInt(width / 2 - imageWidth_ / 2));

    if ((align_ & TOP) != 0)
        imageY_ = static_cast<float>(toInt(height - imageHeight_));
    else if ((align_ & BOTTOM) != 0)
        imageY_ = 0;
    else
        imageY_ = static_cast<float>(toInt(height / 2 - imageHeight_ / 2));
}

void Image::draw(Batch &batch, float parentAlpha) {
    validate();
    const Color &color = getColor();
    batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);

    float x = getX(), y = getY(), scaleX = getScaleX(), scaleY = getScaleY();
    if (auto transform = std::dynamic_pointer_cast<TransformDrawable>(drawable_)) {
        float rotation = getRotation();
        if (scaleX != 1 || scaleY != 1 || rotation != 0) {
            // The origin is passed relative to the drawable's corner, so that the pivot stays at
            // the widget's origin: an origin of 50 with imageX_ 10 gives 40.
            transform->draw(batch, x + imageX_, y + imageY_, getOriginX() - imageX_, getOriginY() - imageY_,
                            imageWidth_, imageHeight_, scaleX, scaleY, rotation);
            return;
        }
    }
    // Other drawables are scaled by size from their lower left corner, and rotation has no effect
    // on them.
    if (drawable_) drawable_->draw(batch, x + imageX_, y + imageY_, imageWidth_ * scaleX, imageHeight_ * scaleY);
}

std::string Image::toString() const {
    if (!getName().empty()) return getName();
    std::string className = Class::of(*this)->getSimpleName();
    if (className.find('$') != std::string::npos) className = "Image " + className;
    return className + ": " + (drawable_ ? textOf(std::dynamic_pointer_cast<Object>(drawable_)) : "null");
}

} // namespace vuz
