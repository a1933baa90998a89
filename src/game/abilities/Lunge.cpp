/*
 * Strikes a monster with a bump, and notes the lunge for the descent when the hit takes effect.
 */
#include "game/abilities/Lunge.h"

#include "engine/entity/Entity.h"
#include "engine/tile/Tile.h"
#include "game/mode/DescentTurnFlags.h"

namespace zerel {

Lunge::Lunge(Entity *spear) : WeaponAttack(spear, DamageType::RAW, AOEType::NONE) {
    key = "lunge";
    onHitSFXString = "lunge";
    targetingType = TargetingType::PASSIVE;
    takesTurn = false;
    aoeRange = 1;
}

bool Lunge::doUse(Tile *target) {
    if (!target->hasMonster()) return false;
    bump(target, getAffectedTiles(target));
    return true;
}

void Lunge::doOnHitEffect(Tile *target) {
    // The flags are set before the base effect, since the hit may kill or move the monster and
    // leave no blocker whose key could be read.
    DescentTurnFlags *descent = DescentTurnFlags::current();
    if (descent && target->hasMonster()) {
        descent->lungedThisTurn = true;
        if (target->getBlocker()->key == "ARCHER") descent->archerLungedThisTurn = true;
    }
    WeaponAttack::doOnHitEffect(target);
}

} // namespace zerel
