/*
 * Sends a homing projectile after an entity and shields that entity when the projectile arrives.
 * doUseOnTile stores the target in homingTarget and doOnHitEffect reads it back, so the use has to
 * come before the hit.
 */
#include "game/abilities/Protect.h"

#include "engine/ai/Mind.h"
#include "engine/common/C.h"
#include "engine/entity/Bullet.h"
#include "engine/tile/Tile.h"

namespace zerel {

Protect::Protect(Entity *user) : Ability(user) {
    key = "Protect";
    minRange = 1;
    maxRange = 3;
    damageType = DamageType::NONE;
    dirTargeting = false;
    losTargeting = false;
    maxCooldown = 3;
    useOnAllyScore = 5.0f;
    useOnEnemyScore = -10.0f;
    bulletTweenType = Tween::TweenType::HOMING;
}

bool Protect::doUseOnTile(Tile *target) {
    homingTarget = target->getBlocker();
    return target->getBlocker() != nullptr;
}

vuz::Ref<Entity> Protect::getProjectile(Tile *target) {
    return vuz::make<Bullet>(std::static_pointer_cast<Ability>(shared_from_this()), "shield", C::hColor(240), target);
}

void Protect::doOnHitEffect(Entity *projectile, Tile *target) {
    Ability::doOnHitEffect(projectile, target);
    // The entity remembered at the use gets the shield, not whoever blocks the tile now. The
    // reference is weak, so if that entity is gone the lock gives null and nobody is shielded.
    if (vuz::Ref<Entity> shielded = homingTarget.lock()) shielded->shield();
    projectile->hide();
}

float Protect::getScoreForEntity(const Entity &entity) {
    auto &other = const_cast<Entity &>(entity);
    if (other.isShielded() || (other.mind && other.mind->sleeping)) return 0.0f;
    return Ability::getScoreForEntity(entity);
}

} // namespace zerel
