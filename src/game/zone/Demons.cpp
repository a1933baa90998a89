#include "game/zone/Demons.h"

#include "engine/tile/Tile.h"
#include "game/monsters/Bowman.h"
#include "game/monsters/Demolisher.h"
#include "game/monsters/Swordman.h"

namespace zerel {

vuz::Ref<Monster> Demons::make(Kind kind) {
    switch (kind) {
    case Kind::FOOTMAN:
        return vuz::make<Swordman>();
    case Kind::DEMOLITIONIST:
        return vuz::make<Demolisher>();
    case Kind::ARCHER:
    case Kind::WIZARD:
        break;
    }
    // The wizard's fire beam is not built yet: an archer, the other ranged kind, stands in its place.
    return vuz::make<Bowman>();
}

vuz::Ref<Monster> Demons::create(Kind kind, Tile *tile) {
    auto demon = make(kind);
    demon->setAndMoveToTile(tile);
    return demon;
}

} // namespace zerel
