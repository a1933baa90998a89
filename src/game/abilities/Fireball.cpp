#include "game/abilities/Fireball.h"

#include "engine/common/C.h"
#include "engine/entity/Bullet.h"
#include "game/abilities/Explode.h"

namespace zerel {

Fireball::Fireball(Entity *user) : Ability(user) {
    key = "Fireball";
    minRange = 1;
    maxRange = 3;
    aoeType = AOEType::CIRCLE;
    aoeRange = 1;
    damageType = DamageType::NONE;
    dirTargeting = true;
    losTargeting = false;
    bulletTweenType = Tween::TweenType::SHOOT;
    resourceCost = 50;
}

vuz::Ref<Entity> Fireball::getProjectile(Tile *target) {
    return vuz::make<Bullet>(std::static_pointer_cast<Ability>(shared_from_this()), "fireball", C::hColor(0), target);
}

void Fireball::doOnHitEffect(Entity *projectile, Tile *target) {
    Ability::doOnHitEffect(projectile, target);
    // A projectile stands on its destination without the tile holding it, so the blast is aimed there directly.
    auto blast = vuz::make<Explode>(projectile);
    blast->useOnTile(projectile, projectile->getTile());
    projectile->hide();
}

} // namespace zerel
