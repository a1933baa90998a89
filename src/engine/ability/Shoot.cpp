/*
 * Configures a ranged ability that aims along an axis and leaves its damage to the projectile's
 * arrival. The ShootEffect made in the constructor supplies the timing, getProjectile builds the
 * Bullet that carries this ability, and doOnHitEffect deals the damage.
 */
#include "engine/ability/Shoot.h"

#include "engine/ability/Effect.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/entity/Bullet.h"
#include "engine/tile/Tile.h"

namespace zerel {

Shoot::Shoot() = default;

Shoot::Shoot(Entity *user) : Shoot(user, "fireball", C::hColor(0), 2, 4) {}

Shoot::Shoot(Entity *user, std::string projectileName, const vuz::Color &projectileColor, int32_t minRange,
             int32_t maxRange)
    : Ability(user), projectileName(std::move(projectileName)), projectileColor(projectileColor) {
    targetingType = TargetingType::AXIS;
    effect = vuz::make<Effect::ShootEffect>();
    this->minRange = minRange;
    this->maxRange = maxRange;
    key = "Shoot";
    onStartSFXString = "shoot";
    damageType = DamageType::RAW;
}

vuz::Ref<Entity> Shoot::getProjectile(Tile *target) {
    L::debug(this, "create arrow");
    // shared_from_this needs a reference that already owns this ability; on a plain stack object
    // it throws.
    return vuz::make<Bullet>(std::static_pointer_cast<Ability>(shared_from_this()), projectileName, projectileColor,
                             target);
}

void Shoot::doOnHitEffect(Entity *projectile, Tile *target) {
    L::debug(this, "hits");
    Ability::doOnHitEffect(projectile, target);
    // The victim is read from the projectile's own tile, not from target; without a blocker there
    // nothing is hit.
    if (const vuz::Ref<Entity> &blocker = projectile->getTile()->getBlocker()) blocker->hit(damageType, 1, false, user);
    projectile->hide();
}

} // namespace zerel
