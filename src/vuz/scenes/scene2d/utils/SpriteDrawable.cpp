/*
 * Draws a sprite into a given rectangle by changing the sprite's own state and then asking it to
 * draw. Colour, rotation, scale and bounds are written to the sprite on each draw, and only the
 * colour is put back afterwards. The minimum size is taken from the sprite in setSprite, which the
 * constructors here also go through.
 */
#include "vuz/scenes/scene2d/utils/SpriteDrawable.h"

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/TextureAtlas.h"

VUZ_TYPE(vuz::SpriteDrawable) {
    type.base<vuz::BaseDrawable>().base<vuz::TransformDrawable>().constructor().field(
        "sprite", &vuz::SpriteDrawable::sprite_, vuz::Class::PRIVATE);
}

namespace vuz {

SpriteDrawable::SpriteDrawable(const Ref<Sprite> &sprite) {
    setSprite(sprite);
}

// The base copy runs first, then setSprite replaces the copied minimum size with the sprite's; a
// null sprite leaves the copied one. Both drawables then share one sprite.
SpriteDrawable::SpriteDrawable(const SpriteDrawable &drawable) : BaseDrawable(static_cast<const Drawable &>(drawable)) {
    setSprite(drawable.sprite_);
}

void SpriteDrawable::draw(Batch &batch, float x, float y, float width, float height) {
    Color &spriteColor = sprite_->getColor();
    // Saved before tinting so the last line can undo it. Otherwise a batch alpha of 0.5 would
    // leave 0.5 after one draw and 0.25 after two.
    float oldColor = spriteColor.toFloatBits();
    sprite_->setColor(spriteColor.mul(batch.getColor()));
    // Clears what an earlier transformed draw left on the sprite.
    sprite_->setRotation(0);
    sprite_->setScale(1, 1);
    sprite_->setBounds(x, y, width, height);
    sprite_->draw(batch);
    sprite_->setPackedColor(oldColor);
}

void SpriteDrawable::draw(Batch &batch, float x, float y, float originX, float originY, float width, float height,
                          float scaleX, float scaleY, float rotation) {
    Color &spriteColor = sprite_->getColor();
    float oldColor = spriteColor.toFloatBits();
    sprite_->setColor(spriteColor.mul(batch.getColor()));
    sprite_->setOrigin(originX, originY);
    sprite_->setRotation(rotation);
    sprite_->setScale(scaleX, scaleY);
    sprite_->setBounds(x, y, width, height);
    sprite_->draw(batch);
    sprite_->setPackedColor(oldColor);
}

void SpriteDrawable::setSprite(const Ref<Sprite> &sprite) {
    sprite_ = sprite;
    if (sprite) {
        setMinWidth(sprite->getWidth());
        setMinHeight(sprite->getHeight());
    }
}

Ref<SpriteDrawable> SpriteDrawable::tint(const Color &tint) {
    Ref<Sprite> copy;
    if (auto atlasSprite = std::dynamic_pointer_cast<TextureAtlas::AtlasSprite>(sprite_))
        copy = make<TextureAtlas::AtlasSprite>(atlasSprite.get());
    else
        copy = make<Sprite>(sprite_.get());
    copy->setColor(tint);
    // Must come before the drawable is made, as its constructor takes the minimum size from the
    // sprite.
    copy->setSize(getMinWidth(), getMinHeight());
    auto drawable = make<SpriteDrawable>(copy);
    copyBorders(*this, *drawable);
    return drawable;
}

} // namespace vuz
