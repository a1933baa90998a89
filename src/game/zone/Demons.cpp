/*
 * Turns a kind into a new monster of the matching class; create builds on make and then moves the
 * result onto the tile.
 */
#include "game/zone/Demons.h"

#include "engine/tile/Tile.h"
#include "game/monsters/Bowman.h"
#include "game/monsters/Demolisher.h"
#include "game/monsters/Swordman.h"
#include "game/monsters/Wizard.h"

namespace zerel {

vuz::Ref<Monster> Demons::make(Kind kind) {
    switch (kind) {
    case Kind::FOOTMAN:
        return vuz::make<Swordman>();
    case Kind::ARCHER:
        return vuz::make<Bowman>();
    case Kind::DEMOLITIONIST:
        return vuz::make<Demolisher>();
    case Kind::WIZARD:
        break;
    }
    // Wizards leave the switch to end here, as would a value outside the enum, so make never
    // returns null for an unknown kind.
    return vuz::make<Wizard>();
}

vuz::Ref<Monster> Demons::create(Kind kind, Tile *tile) {
    auto demon = make(kind);
    demon->setAndMoveToTile(tile);
    return demon;
}

} // namespace zerel
