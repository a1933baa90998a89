/*
 * Resolves a shove: doUse decides whether the user recoils, runs the base use, then applies the
 * recoil and the protective status. getNewLocation predicts the same recoil without moving anyone.
 */
#include "game/abilities/Bash.h"

#include "engine/component/Locomotion.h"
#include "engine/entity/Entity.h"
#include "engine/tile/Tile.h"

namespace zerel {

using vuz::Ref;

Bash::Bash(Entity *buckler) : Ability(buckler), knockBackLocomotion(vuz::make<BirdLocomotion>()) {
    targetingType = TargetingType::MELEE;
    key = KEY;
    onStartSFXString = "bash";
    immediateEffect = true;
    aoeType = AOEType::NONE;
    damageType = DamageType::BASH;
    resourceCost = 4;
    force = 1;
}

bool Bash::doUseOnTile(Tile *tile) {
    Ref<Entity> struck = tile->getBlocker();
    if (!struck) return false;
    struck->hit(DamageType::BASH, force, false, user);
    return true;
}

bool Bash::isAffectedBlocked(Tile *target) {
    for (auto &tile : getAffectedTiles(target))
        if (tile->isBlocked()) return true;
    return false;
}

bool Bash::doUse(Tile *target) {
    // Read before the base use, because the hit may push the blocker away and leave the tiles free
    // by the time the recoil is applied.
    bool recoils = newtonian && isAffectedBlocked(target);
    Ability::doUse(target);
    if (recoils) user->knockAwayfrom(user, target, force);
    giveShielding();
    return true;
}

void Bash::giveShielding() {
    if (protects)
        user->addStatus(Status::Type::INVULN, 1);
    else if (shields)
        user->addStatus(Status::Type::SHIELD, 1);
}

Tile *Bash::getNewLocation(Tile *target) {
    if (!newtonian || !isAffectedBlocked(target)) return nullptr;
    Tile *at = user->getTile();
    int32_t toward = at->getDirOfTile(target);
    if (toward < 0) return nullptr;
    // Three steps round the six directions is the opposite one: toward 4 gives (4 + 3) % 6 = 1.
    int32_t away = (toward + 3) % 6;
    for (int32_t step = 0; step < force; step++) {
        Ref<Tile> next = at->getTileInDir(away);
        // A refused tile leaves the position unchanged, so the result is the last tile reached
        // before the obstacle, or the user's own.
        if (next && next->isPathableBy(knockBackLocomotion.get())) at = next.get();
    }
    return at;
}

} // namespace zerel
