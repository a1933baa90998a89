/*
 * Moves the user two tiles in one use, by way of a free midpoint. doUse checks the target, then
 * looks for the midpoint, and moves nobody until both are found good. The static helpers take the
 * user as an argument, so MoveAttack applies the same step rule.
 */
#include "game/abilities/DoubleMove.h"

#include "engine/PathFinder.h"
#include "engine/entity/Entity.h"
#include "engine/tile/Tile.h"

namespace zerel {

DoubleMove::DoubleMove(Entity *user) : Ability(user) {
    key = "Double Move";
    targetingType = TargetingType::LOS;
    minRange = 2;
    maxRange = 2;
    damageType = DamageType::NONE;
    passesBlockers = false;
    passesWalls = false;
}

bool DoubleMove::isStep(Entity &user, Tile *tile) {
    // The null test comes first, so a missing tile simply counts as no step.
    return tile && tile->isAddable(user.self()) && tile->isPathableBy(user.locomotion.get());
}

Tile *DoubleMove::firstStepBetween(Entity &user, Tile *target) {
    // Where several midpoints would do, the path finder's order decides which one is used.
    for (auto &tile : PathFinder::INSTANCE().getTilesBetween(*user.getTile(), *target))
        if (isStep(user, tile.get())) return tile.get();
    return nullptr;
}

bool DoubleMove::canPathTo(Tile *tile) {
    return isStep(*user, tile);
}

bool DoubleMove::doUse(Tile *target) {
    if (!canPathTo(target)) return false;
    Tile *mid = firstStepBetween(*user, target);
    if (!mid) return false;
    doMove(mid, target);
    return true;
}

void DoubleMove::doMove(Tile *mid, Tile *target) {
    user->setAndTweenToTile(mid, Tween::TweenType::LINEAR);
    user->setAndTweenToTile(target, Tween::TweenType::LINEAR);
}

vuz::Ref<Entity> DoubleMove::getTargetingEntity() {
    return user ? user->self() : nullptr;
}

} // namespace zerel
