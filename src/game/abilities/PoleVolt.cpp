/*
 * Moves the ability's user in an arc to the target tile and succeeds exactly when that move does.
 */
#include "game/abilities/PoleVolt.h"

#include "engine/entity/Item.h"

namespace zerel {

PoleVolt::PoleVolt(Item *item) : Ability(item) {
    maxRange = 2;
    minRange = 2;
    key = "Pole Volt";
    maxCooldown = 2;
}

bool PoleVolt::doUse(Tile *target) {
    return user->setAndTweenToTile(target, Tween::TweenType::ARC);
}

} // namespace zerel
