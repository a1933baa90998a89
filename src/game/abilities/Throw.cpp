/*
 * Throws an item by using the item itself as the projectile. doUse lays it on the target tile,
 * while doOnHitEffect hits the blocker there or, in the standard variant, stuns the monsters
 * around an empty tile. drawEffect and getAffectedTilesFromTile make the same test, standard and
 * unblocked, so what is drawn agrees with what happens; change the three together.
 */
#include "game/abilities/Throw.h"

#include "engine/common/L.h"
#include "engine/entity/EntityOwner.h"
#include "engine/entity/Item.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"

namespace zerel {

Throw::Throw(Item *item, int32_t range) : Ability(item) {
    targetingType = TargetingType::LOS;
    maxRange = range;
    minRange = 1;
    key = KEY;
    onStartSFXString = "throw";
    onHitSFXString = "spear_hit";
    damageType = DamageType::RAW;
    bulletTweenType = Tween::TweenType::SHOOT;
}

vuz::Ref<Entity> Throw::getTargetingEntity() {
    return item ? item->self() : nullptr;
}

vuz::Ref<Entity> Throw::getProjectile(Tile *) {
    return getTargetingEntity();
}

bool Throw::doUse(Tile *target) {
    L::debug(this, "about to throw " + vuz::textOf(item) + ". owner = " + vuz::textOf(item->getOwner()) + " to " +
                       target->toString());
    // A refused tile ends the throw here, before postThrowItem changes hands.
    if (!item->setTile(target)) return false;
    if (postThrowItem) postThrowItem->setOwner(World::getNotNullInstance().player.get());
    return true;
}

void Throw::doOnHitEffect(Entity *projectile, Tile *target) {
    Ability::doOnHitEffect(projectile, target);
    // A blocker takes precedence over the stun: a standard throw at an occupied tile hits that
    // blocker for 1 and leaves its neighbours alone.
    if (vuz::Ref<Entity> struck = target->getBlocker()) {
        struck->hit(damageType, 1, false, user);
    } else if (standard) {
        for (auto &around : target->getNeighbours())
            if (around->hasMonster()) around->getBlocker()->stun();
    }
}

void Throw::drawEffect(Tile *target) {
    if (!standard || target->isBlocked()) {
        Ability::drawEffect(target);
        return;
    }
    for (auto &around : target->getNeighbours())
        around->setEffect(DamageType::BASH);
}

Ability::TileList Throw::getAffectedTilesFromTile(Tile *origin, Tile *target) {
    if (!standard || !target || target->isBlocked()) return Ability::getAffectedTilesFromTile(origin, target);
    // The stun ring shows around an empty landing tile.
    aoeRange = 1;
    aoeType = AOEType::CIRCLE;
    TileList area = Ability::getAffectedTilesFromTile(origin, target);
    // The circle is set only for the query above; left in place, it would widen later ones too.
    aoeType = AOEType::NONE;
    return area;
}

} // namespace zerel
