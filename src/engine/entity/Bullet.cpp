/*
 * Sets up a projectile's key and art; its rotation is kept after a tween, so a shot stays aimed on
 * arrival.
 */
#include "engine/entity/Bullet.h"

#include "engine/ability/Ability.h"
#include "engine/graphics/TileSprite.h"

namespace zerel {

Bullet::Bullet(vuz::Ref<Ability> creator, const std::string &name, const vuz::Color &color, Tile *dest)
    : creator(std::move(creator)), dest(dest) {
    key = name;
    graphic->set(TileSprite::PROJECTILE_LAYER, "proj_" + name, color);
    resetRotationAfterTween = false;
}

} // namespace zerel
