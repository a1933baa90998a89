#pragma once
// Internal to the zones and the tutorial: the four demon kinds the levels hold, made loose or on a tile.

#include <cstdint>

#include "vuz/utils/Object.h"

namespace zerel {

class Monster;
class Tile;

class Demons {
public:
    enum class Kind : int32_t { FOOTMAN, ARCHER, DEMOLITIONIST, WIZARD };

    Demons() = delete;
    // A new demon of the kind, not yet on the board.
    static vuz::Ref<Monster> make(Kind kind);
    // A new demon of the kind, moved onto the tile.
    static vuz::Ref<Monster> create(Kind kind, Tile *tile);
};

} // namespace zerel
