/*
 * Fixes the targeting for building on an adjacent tile and leaves the building to construct.
 */
#include "game/abilities/Create.h"

#include "engine/entity/Entity.h"

namespace zerel {

Create::Create(Entity *user, const std::string &key) : Ability(user) {
    this->key = key;
    minRange = 1;
    maxRange = 1;
    aoeType = AOEType::NONE;
    damageType = DamageType::NONE;
    dirTargeting = false;
    losTargeting = true;
}

bool Create::doUseOnTile(Tile *target) {
    // The returned entity is not examined, so the use succeeds whatever construct gives back.
    construct(target);
    return true;
}

} // namespace zerel
