/*
 * Sizes, places and draws one drawable inside a widget. setDrawable() compares the old and new
 * sizes and invalidates what depends on them; layout() then works out the scaled size and the
 * offset, which draw() uses after validate() has brought them up to date.
 */
#include "engine/graphics/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"
#include "vuz/utils/Numbers.h"

namespace zerel {

PixelImage::PixelImage(const vuz::Ref<vuz::Drawable> &drawable, int32_t fixedScale) : fixedScale(fixedScale) {
    setDrawable(drawable);
    // The size is read from the drawable, so it has to be set first.
    setSize(PixelImage::getPrefWidth(), PixelImage::getPrefHeight());
}

float PixelImage::prefOf(float size) const {
    return size * static_cast<float>(std::min(fixedScale, 1));
}

float PixelImage::getPrefWidth() {
    return drawable_ ? prefOf(drawable_->getMinWidth()) : 0;
}

float PixelImage::getPrefHeight() {
    return drawable_ ? prefOf(drawable_->getMinHeight()) : 0;
}

void PixelImage::setDrawable(const vuz::Ref<vuz::Drawable> &drawable) {
    if (drawable == drawable_) return;
    if (drawable) {
        // getPrefWidth() and getPrefHeight() still answer for the old drawable here, so this test
        // must come before drawable_ is replaced.
        if (prefOf(drawable->getMinWidth()) != getPrefWidth() || prefOf(drawable->getMinHeight()) != getPrefHeight())
            invalidateHierarchy();
    } else if (getPrefWidth() != 0 || getPrefHeight() != 0) {
        invalidateHierarchy();
    }
    // The picture's scale and place follow the drawable's size even where the preferred size stays (a scale
    // left to layout prefers no size at all): one laid out empty is placed at its next layout.
    bool resized = !drawable_ || !drawable || drawable_->getMinWidth() != drawable->getMinWidth() ||
                   drawable_->getMinHeight() != drawable->getMinHeight();
    drawable_ = drawable;
    if (resized) invalidate();
}

void PixelImage::layout() {
    if (!drawable_) return;
    float rw = drawable_->getMinWidth(), rh = drawable_->getMinHeight();
    float w = getWidth(), h = getHeight();
    int32_t scale = fixedScale;
    if (scale < 1) {
        // The nearest whole number to ratio - 0.5, halves up: the whole part of the limiting side's ratio.
        float ratio = h / w > rh / rw ? w / rw : h / rh;
        // A 16 by 16 picture in a 50 by 40 widget is limited by height: 40 / 16 = 2.5 gives scale
        // 2, so 32 by 32, centred at (9, 4). A widget smaller than the picture gives scale 0.
        scale = vuz::toInt(std::floor(ratio - 0.5f + 0.5f));
    }
    imageWidth_ = static_cast<float>(scale) * rw;
    imageHeight_ = static_cast<float>(scale) * rh;
    // Left wins if both the left and right bits are set, and top wins over bottom below; without
    // either bit the axis is centred.
    if (align_ & 8)
        imageX_ = 0;
    else if (align_ & 16)
        imageX_ = static_cast<float>(vuz::toInt(w - imageWidth_));
    else
        imageX_ = static_cast<float>(vuz::toInt(w / 2 - imageWidth_ / 2));
    if (align_ & 2)
        imageY_ = static_cast<float>(vuz::toInt(h - imageHeight_));
    else if (align_ & 4)
        imageY_ = 0;
    else
        imageY_ = static_cast<float>(vuz::toInt(h / 2 - imageHeight_ / 2));
}

void PixelImage::draw(vuz::Batch &batch, float parentAlpha) {
    validate();
    const vuz::Color &color = getColor();
    batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
    if (!drawable_) return;
    float x = getX() + imageX_, y = getY() + imageY_;
    float scaleX = getScaleX(), scaleY = getScaleY(), rotation = getRotation();
    // The exact type is tested, so a subclass with its own draw(), such as a tinted drawable,
    // takes the last path. That path applies scale to the size but no rotation.
    if (typeid(*drawable_) == typeid(vuz::TextureRegionDrawable)) {
        const auto &region = dynamic_cast<vuz::TextureRegionDrawable &>(*drawable_).getRegion();
        if (scaleX != 1 || scaleY != 1 || rotation != 0)
            batch.draw(*region, x, y, getOriginX() - imageX_, getOriginY() - imageY_, imageWidth_, imageHeight_, scaleX,
                       scaleY, rotation);
        else
            batch.draw(*region, x, y, imageWidth_, imageHeight_);
        return;
    }
    drawable_->draw(batch, x, y, imageWidth_ * scaleX, imageHeight_ * scaleY);
}

} // namespace zerel
