/*
 * Plays an effect once at a tile's position and ends the entity when the graphic is no longer
 * active. It is drawn at the tile but not added to it.
 */
#include "engine/entity/AnimatedEffect.h"

#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "vuz/graphics/g2d/Sprite.h"

namespace zerel {

using AnimationMode = TileSprite::AnimationMode;

AnimatedEffect::AnimatedEffect(Tile &tile, const std::string &artName, int32_t originX, int32_t originY, float scale) {
    if (Tile::isSA_TILES()) scale *= 1.25f;
    graphic->set(artName);
    graphic->setAnimationMode(AnimationMode::SINGLE_PLAY, 0.04f);
    graphic->overrideDimensions(48, 48, originX, originY);
    graphic->sprite->setScale(scale);
    setXY(tile.getX(), tile.getY());
}

void AnimatedEffect::render(vuz::Batch &batch, float delta) {
    Entity::render(batch, delta);
    // Set directly, not through setDead, so no kill is reported.
    if (!graphic->active) dead = true;
}

AnimatedEffect::FireballEffect::FireballEffect(Tile &tile, float scale, float delay)
    : AnimatedEffect(tile, "fireball", 24, 16, scale) {
    // Replaces the immediate play set by the base constructor.
    graphic->setAnimationMode(AnimationMode::DELAYED_SINGLE_PLAY, 0.04f);
    graphic->setDelay(delay);
}

} // namespace zerel
