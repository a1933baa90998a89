/*
 * Lays a neutral mine on a tile and sets off its explosion when a turn ends with that tile
 * blocked.
 */
#include "game/construction/LandMine.h"

#include "engine/common/C.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Explode.h"

namespace zerel {

vuz::Ref<LandMine> LandMine::create(Tile *tile) {
    auto mine = vuz::make<LandMine>();
    mine->key = "mine";
    mine->graphic->set(std::optional<std::string>("dung_mine"), C::hColor(0));
    mine->alignment = ALIGNMENT_NEUTRAL;
    mine->explode = vuz::make<Explode>(mine.get());
    mine->setAndMoveToTile(tile);
    return mine;
}

bool LandMine::checkTurnComplete(bool playerTurn) {
    Entity::checkTurnComplete(playerTurn);
    // playerTurn is not consulted, so either side's turn can set the mine off. hasTile() comes
    // first because getTile() is dereferenced next.
    if (!hasTile() || !getTile()->isBlocked()) return false;
    return explode->useSelfTargeting(this);
}

} // namespace zerel
