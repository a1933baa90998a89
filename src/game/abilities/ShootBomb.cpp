/*
 * Makes a bomb and sends it in an arc from the user's tile to the target, succeeding only if the
 * bomb gets its place there.
 */
#include "game/abilities/ShootBomb.h"

#include "engine/common/L.h"
#include "engine/entity/Entity.h"
#include "game/features/Bomb.h"

namespace zerel {

ShootBomb::ShootBomb(Entity *user) : Ability(user) {
    dirTargeting = false;
    losTargeting = false;
    immediateEffect = false;
    blockedTargeting = false;
    liquidTargeting = false;
    maxRange = 3;
    aoeType = AOEType::CIRCLE;
    aoeRange = 1;
    key = "throw bomb";
    damageType = DamageType::NONE;
    maxCooldown = 3;
}

bool ShootBomb::doUse(Tile *target) {
    auto bomb = vuz::make<Bomb>();
    if (bomb->setAndTweenBetweenTiles(user->getTile(), target, Tween::TweenType::ARC)) return true;
    L::error(bomb.get(), "shoot bomb failed");
    // Only a bomb that was placed stays in the world, so a refused one is freed before the failure
    // is reported.
    bomb->free();
    return false;
}

} // namespace zerel
