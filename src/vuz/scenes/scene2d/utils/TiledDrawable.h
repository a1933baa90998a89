#pragma once
// A texture region repeated as whole tiles from the bottom left, with the last column and row cut to fit;
// tinted by its own colour on top of the batch's.

#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"

namespace vuz {

class TiledDrawable : public TextureRegionDrawable {
public:
    // Construction: no region; the region; a copy of a region drawable. White, scale 1.
    TiledDrawable() = default;
    explicit TiledDrawable(const Ref<TextureRegion> &region) : TextureRegionDrawable(region) {}
    explicit TiledDrawable(const TextureRegionDrawable &drawable) : TextureRegionDrawable(drawable) {}
    // Colour and scale start afresh, as for any region drawable.
    explicit TiledDrawable(const TiledDrawable &drawable)
        : TextureRegionDrawable(static_cast<const TextureRegionDrawable &>(drawable)) {}

    void draw(Batch &batch, float x, float y, float width, float height) override;
    // Tiles cannot turn: an unsupported-operation error.
    void draw(Batch &batch, float x, float y, float originX, float originY, float width, float height, float scaleX,
              float scaleY, float rotation) override;
    // The colour itself, to change in place.
    virtual Color &getColor() { return color_; }
    virtual void setScale(float scale) { scale_ = scale; }
    virtual float getScale() const { return scale_; }
    // A copy (region, name, borders) in the tint colour, at scale 1.
    Ref<Drawable> tint(const Color &tint) override;

private:
    friend struct TypeDescription<TiledDrawable>;

    Color color_{1, 1, 1, 1};
    float scale_ = 1;
};

} // namespace vuz
