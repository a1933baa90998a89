#pragma once
// Shows one drawable inside its bounds, fitted by a scaling rule and placed by alignment bits; the offsets
// are whole numbers.

#include <string>

#include "vuz/scenes/scene2d/ui/Widget.h"

namespace vuz {

class Drawable;
class NinePatch;
class Scaling;
class Skin;
class Texture;
class TextureRegion;

class Image : public Widget {
public:
    // Construction: nothing to show; a nine-patch, region or whole texture; the skin's drawable of that name;
    // a drawable with a scaling (stretch by default) and an alignment (centre by default). The image starts
    // at its drawable's minimum size.
    Image();
    explicit Image(const Ref<NinePatch> &patch);
    explicit Image(const Ref<TextureRegion> &region);
    explicit Image(const Ref<Texture> &texture);
    Image(const Ref<Skin> &skin, const std::string &drawableName);
    explicit Image(const Ref<Drawable> &drawable);
    Image(const Ref<Drawable> &drawable, const Scaling &scaling, int32_t align = 1);

    virtual void setDrawable(const Ref<Skin> &skin, const std::string &drawableName);
    // Invalidates the hierarchy only when the preferred size changes (or the drawable goes).
    virtual void setDrawable(const Ref<Drawable> &drawable);
    virtual const Ref<Drawable> &getDrawable() const { return drawable_; }
    // "scaling cannot be null."
    virtual void setScaling(const Scaling *scaling);
    virtual void setAlign(int32_t align);
    virtual int32_t getAlign() const { return align_; }
    virtual float getImageX() const { return imageX_; }
    virtual float getImageY() const { return imageY_; }
    virtual float getImageWidth() const { return imageWidth_; }
    virtual float getImageHeight() const { return imageHeight_; }

    // Widget overrides: no minimum size; the drawable's minimum size is the preferred one.
    void layout() override;
    void draw(Batch &batch, float parentAlpha) override;
    float getMinWidth() override { return 0; }
    float getMinHeight() override { return 0; }
    float getPrefWidth() override;
    float getPrefHeight() override;
    std::string toString() const override;

private:
    const Scaling *scaling_;
    int32_t align_ = 1;
    float imageX_ = 0, imageY_ = 0, imageWidth_ = 0, imageHeight_ = 0;
    Ref<Drawable> drawable_;
};

} // namespace vuz
