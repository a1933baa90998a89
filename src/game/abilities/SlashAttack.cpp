/*
 * Deals one slash hit to whatever blocks the tile, monster or not, and fails when nothing does.
 * Unlike PoleAttack, it makes no bump of its own.
 */
#include "game/abilities/SlashAttack.h"

#include "engine/entity/Entity.h"
#include "engine/tile/Tile.h"

namespace zerel {

SlashAttack::SlashAttack(Entity *user) : Ability(user) {
    key = "bump";
    targetingType = TargetingType::PASSIVE;
    damageType = DamageType::SLASH;
}

bool SlashAttack::doUseOnTile(Tile *target) {
    vuz::Ref<Entity> blocker = target->getBlocker();
    if (!blocker) return false;
    blocker->hit(DamageType::SLASH, 1, false, user);
    return true;
}

} // namespace zerel
