#include "game/zone/Demons.h"

#include "game/monsters/TavrinoDemon.h"

namespace zerel {

vuz::Ref<Monster> Demons::create(Kind kind, Tile *tile) {
    switch (kind) {
    case Kind::FOOTMAN:
        return TavrinoDemon::createSword(tile);
    case Kind::ARCHER:
        return TavrinoDemon::createBow(tile);
    case Kind::DEMOLITIONIST:
        return TavrinoDemon::createBomb(tile);
    case Kind::WIZARD:
        break;
    }
    // The wizard's fire beam is not built yet: an archer, the other ranged kind, stands in its place.
    return TavrinoDemon::createBow(tile);
}

} // namespace zerel
