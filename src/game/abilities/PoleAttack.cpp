/*
 * Strikes whatever blocks a tile one or two steps away along a line, bumping toward it first; an
 * empty tile makes the use fail before either happens.
 */
#include "game/abilities/PoleAttack.h"

#include "engine/entity/Entity.h"
#include "engine/tile/Tile.h"

namespace zerel {

PoleAttack::PoleAttack(Entity *user) : Ability(user) {
    key = "polearm attack";
    targetingType = TargetingType::DIR;
    minRange = 1;
    maxRange = 2;
}

bool PoleAttack::doUseOnTile(Tile *target) {
    vuz::Ref<Entity> blocker = target->getBlocker();
    if (!blocker) return false;
    bump(target);
    blocker->hit(damageType, 1, false, user);
    return true;
}

} // namespace zerel
