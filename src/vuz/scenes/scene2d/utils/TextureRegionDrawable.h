#pragma once
// A texture region stretched over the rectangle; its minimum size is the region's size in texels.

#include "vuz/scenes/scene2d/utils/BaseDrawable.h"
#include "vuz/scenes/scene2d/utils/TransformDrawable.h"

namespace vuz {

class Color;
class Texture;
class TextureRegion;

class TextureRegionDrawable : public BaseDrawable, public TransformDrawable {
public:
    // Construction: no region; a region over the whole texture; the region; a copy (sizes, name, region).
    TextureRegionDrawable() = default;
    explicit TextureRegionDrawable(const Ref<Texture> &texture);
    explicit TextureRegionDrawable(const Ref<TextureRegion> &region);
    explicit TextureRegionDrawable(const TextureRegionDrawable &drawable);

    void draw(Batch &batch, float x, float y, float width, float height) override;
    void draw(Batch &batch, float x, float y, float originX, float originY, float width, float height, float scaleX,
              float scaleY, float rotation) override;
    // Takes the region's size as the minimum size (a null region changes no size).
    virtual void setRegion(const Ref<TextureRegion> &region);
    virtual const Ref<TextureRegion> &getRegion() const { return region_; }
    // A sprite drawable over a tinted sprite (an atlas sprite for an atlas region) of the minimum size, with
    // the same borders and no name.
    virtual Ref<Drawable> tint(const Color &tint);

private:
    friend struct TypeDescription<TextureRegionDrawable>;

    Ref<TextureRegion> region_;
};

} // namespace vuz
