#include "game/abilities/MeleeAttack.h"

#include "engine/ability/Effect.h"
#include "engine/entity/Entity.h"
#include "engine/tile/Tile.h"

namespace zerel {

MeleeAttack::MeleeAttack(Entity *user) : Ability(user) {
    targetingType = TargetingType::MELEE;
    damageType = DamageType::RAW;
    key = "attack";
    effect = vuz::make<Effect::MeleeEffect>();
}

bool MeleeAttack::doUseOnTile(Tile *target) {
    if (!target->getBlocker()) return false;
    bump(target);
    return true;
}

void MeleeAttack::doOnHitEffect(Tile *target) {
    Ability::doOnHitEffect(target);
    // The blocker may have moved off the tile during the bump; whatever blocks it now is hit.
    if (vuz::Ref<Entity> blocker = target->getBlocker()) blocker->damage(1, user);
}

} // namespace zerel
