/*
 * Sets up a line-of-sight tile action whose use only calls the tile's inspect and always reports
 * success.
 */
#include "engine/ability/InspectAbility.h"

#include "engine/tile/Tile.h"

namespace zerel {

InspectAbility::InspectAbility(Entity *user) : Ability(user) {
    targetingType = TargetingType::LOS;
    key = KEY;
    requiresConfirmation = false;
    maxRange = 13;
    takesTurn = false;
}

bool InspectAbility::doUseOnTile(Tile *tile) {
    tile->inspect();
    return true;
}

} // namespace zerel
