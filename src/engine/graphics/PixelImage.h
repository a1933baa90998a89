#pragma once
// A widget that shows a drawable at the largest whole-number scale that fits it, or at a fixed scale, placed
// on whole pixels inside the widget by its alignment.

#include <cstdint>

#include "vuz/scenes/scene2d/ui/Widget.h"

namespace vuz {
class Drawable;
}

namespace zerel {

class PixelImage : public vuz::Widget {
public:
    static constexpr bool VERBOSE = false;

    // A fixed scale of 1 or more fixes the magnification; 0 or less (the default -1) lets layout choose.
    explicit PixelImage(const vuz::Ref<vuz::Drawable> &drawable, int32_t fixedScale = -1);

    void draw(vuz::Batch &batch, float parentAlpha) override;
    // The drawable's minimum size times min(fixedScale, 1): a fixed scale prefers the 1x size, scale 0
    // prefers nothing and the default -1 reports the size negated.
    float getPrefWidth() override;
    float getPrefHeight() override;
    void layout() override;

    // A drawable of another size is placed again at the next draw; the hierarchy is invalidated when the
    // preferred size changes.
    virtual void setDrawable(const vuz::Ref<vuz::Drawable> &drawable);
    virtual const vuz::Ref<vuz::Drawable> &getDrawable() const { return drawable_; }
    // Alignment bits: 1 centre, 2 top, 4 bottom, 8 left, 16 right; takes effect at the next layout.
    virtual void setAlign(int32_t align) { align_ = align; }
    virtual float getImageX() const { return imageX_; }
    virtual float getImageY() const { return imageY_; }
    virtual float getImageWidth() const { return imageWidth_; }
    virtual float getImageHeight() const { return imageHeight_; }

    int32_t fixedScale;
    bool roundUp = false;

private:
    float prefOf(float size) const;

    int32_t align_ = 1;
    float imageX_ = 0, imageY_ = 0, imageWidth_ = 0, imageHeight_ = 0;
    vuz::Ref<vuz::Drawable> drawable_;
};

} // namespace zerel
