/*
 * Walks the user to a free midpoint and plays a bump from there toward the target. Without a
 * midpoint the use fails before anything moves.
 */
#include "game/abilities/MoveAttack.h"

#include "engine/entity/Entity.h"
#include "game/abilities/DoubleMove.h"
#include "game/abilities/MeleeAttack.h"

namespace zerel {

MoveAttack::MoveAttack(Entity *user) : Ability(user), attack(vuz::make<MeleeAttack>(user)) {
    key = "move+attack";
    targetingType = TargetingType::LOS;
    minRange = 2;
    maxRange = 2;
    damageType = attack->damageType;
    passesBlockers = false;
    passesWalls = false;
}

bool MoveAttack::canPathTo(Tile *tile) {
    return DoubleMove::isStep(*user, tile);
}

bool MoveAttack::doUse(Tile *target) {
    // Only the midpoint is tested here, whereas DoubleMove tests the target as well.
    Tile *mid = DoubleMove::firstStepBetween(*user, target);
    if (!mid) return false;
    user->setAndTweenToTile(mid, Tween::TweenType::LINEAR);
    user->tweenBetweenTiles(mid, target, Tween::TweenType::BUMP);
    return true;
}

} // namespace zerel
