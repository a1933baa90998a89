/*
 * Sets up a ranged teleport of the user, which succeeds or fails as the move onto the target does.
 */
#include "game/abilities/Blink.h"

#include "engine/entity/Entity.h"

namespace zerel {

Blink::Blink(Entity *user) : Ability(user) {
    key = "Blink";
    targetingType = TargetingType::LOS;
    minRange = 1;
    maxRange = 3;
    damageType = DamageType::ARCANE;
    resourceCost = 75;
    immediateEffect = true;
}

bool Blink::doUse(Tile *target) {
    return user->setAndMoveToTile(target);
}

// Null only when the ability has no user.
vuz::Ref<Entity> Blink::getTargetingEntity() {
    return user ? user->self() : nullptr;
}

} // namespace zerel
