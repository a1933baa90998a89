/*
 * Draws a texture region by handing it to the batch with the caller's rectangle. The constructors
 * here go through setRegion, which takes the minimum size from the region. Drawing dereferences
 * the region, so one must be set first. Tinting yields a SpriteDrawable, because a sprite carries
 * a colour and this class has none.
 */
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/scenes/scene2d/utils/SpriteDrawable.h"

VUZ_TYPE(vuz::TransformDrawable) {
    type.base<vuz::Drawable>();
}

VUZ_TYPE(vuz::TextureRegionDrawable) {
    type.base<vuz::BaseDrawable>().base<vuz::TransformDrawable>().constructor().field(
        "region", &vuz::TextureRegionDrawable::region_, vuz::Class::PRIVATE);
}

namespace vuz {

TextureRegionDrawable::TextureRegionDrawable(const Ref<Texture> &texture) {
    // A virtual call in a constructor runs this class's setRegion, even while a subclass is being
    // built.
    setRegion(make<TextureRegion>(texture));
}

TextureRegionDrawable::TextureRegionDrawable(const Ref<TextureRegion> &region) {
    setRegion(region);
}

// The region is shared, not duplicated. Unless it is null, setRegion overwrites the minimum size
// just copied.
TextureRegionDrawable::TextureRegionDrawable(const TextureRegionDrawable &drawable)
    : BaseDrawable(static_cast<const Drawable &>(drawable)) {
    setRegion(drawable.region_);
}

void TextureRegionDrawable::draw(Batch &batch, float x, float y, float width, float height) {
    batch.draw(*region_, x, y, width, height);
}

void TextureRegionDrawable::draw(Batch &batch, float x, float y, float originX, float originY, float width,
                                 float height, float scaleX, float scaleY, float rotation) {
    batch.draw(*region_, x, y, originX, originY, width, height, scaleX, scaleY, rotation);
}

void TextureRegionDrawable::setRegion(const Ref<TextureRegion> &region) {
    region_ = region;
    if (region) {
        setMinWidth(static_cast<float>(region->getRegionWidth()));
        setMinHeight(static_cast<float>(region->getRegionHeight()));
    }
}

Ref<Drawable> TextureRegionDrawable::tint(const Color &tint) {
    Ref<Sprite> sprite;
    // The member is declared as a plain region, so only this cast finds out that it came from an
    // atlas.
    if (auto atlasRegion = std::dynamic_pointer_cast<TextureAtlas::AtlasRegion>(region_))
        sprite = make<TextureAtlas::AtlasSprite>(*atlasRegion);
    else
        sprite = make<Sprite>(*region_);
    sprite->setColor(tint);
    // Carries over a minimum size changed since setRegion, because the SpriteDrawable constructor
    // reads it from the sprite.
    sprite->setSize(getMinWidth(), getMinHeight());
    auto drawable = make<SpriteDrawable>(sprite);
    copyBorders(*this, *drawable);
    return drawable;
}

} // namespace vuz
