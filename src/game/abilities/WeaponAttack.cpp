/*
 * Strikes monsters in two stages. doUse runs the base use, whose tile test is doUseOnTile, and
 * bumps over the affected tiles if that succeeds; the damage itself waits for doOnHitEffect.
 */
#include "game/abilities/WeaponAttack.h"

#include "engine/entity/Monster.h"
#include "engine/tile/Tile.h"

namespace zerel {

WeaponAttack::WeaponAttack(Entity *owner, DamageType type, AOEType area) : Ability(owner) {
    key = "bump";
    targetingType = TargetingType::MELEE;
    damageType = type;
    aoeType = area;
}

bool WeaponAttack::doUse(Tile *target) {
    bool used = Ability::doUse(target);
    if (used) bump(target, getAffectedTiles(target));
    return used;
}

bool WeaponAttack::doUseOnTile(Tile *tile) {
    return tile->hasMonster();
}

void WeaponAttack::doOnHitEffect(Tile *target) {
    Ability::doOnHitEffect(target);
    // Held: the hit may kill the monster and take it off the tile.
    vuz::Ref<Entity> struck = target->getBlocker();
    // Tests for a monster again at the moment of the hit; an empty tile gives a null cast and is
    // passed over.
    if (dynamic_cast<Monster *>(struck.get())) struck->hit(damageType, 1, false, user);
}

} // namespace zerel
