#include "game/abilities/Drop.h"

#include "engine/entity/Item.h"
#include "engine/entity/Player.h"

namespace zerel {

Drop::Drop(Item *item) : Ability(item) {
    maxRange = 0;
    key = "DROP";
}

bool Drop::doUse(Tile *) {
    if (!item->setAndMoveToTile(user->getTile())) return false;
    // Not picked up again as the warrior's turn ends on that tile.
    if (auto *player = dynamic_cast<Player *>(user)) player->skipTileInteraction = true;
    return true;
}

} // namespace zerel
