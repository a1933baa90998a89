#pragma once
// The warrior's kit for the content's tests: the spear, the sandals (bound to his energy) and the buckler, as
// a new warrior gets them, with short names for each.
//
//     test::Board board;
//     test::Kit kit(board);
//     kit.spear->javlin->useOnTile(board.player.get(), board.at(4, 3));

#include "game/mode/DescentTurnFlags.h"
#include "support/game/Board.h"

namespace zerel {
class Boots;
class Buckler;
class Resource;
class Spear;
} // namespace zerel

namespace zerel::test {

class Kit {
public:
    // Gives the board's warrior a new kit.
    explicit Kit(Board &board);

    vuz::Ref<Spear> spear;
    vuz::Ref<Boots> boots;
    vuz::Ref<Buckler> buckler;
    vuz::Ref<Resource> energy;
};

// The recording mode with the descent's per-turn flags.
class DescentMode : public FakeMode, public DescentTurnFlags {};

// A monster with a mind, so that it can be stunned, placed at once on the tile.
vuz::Ref<TestMonster> demonAt(Tile *tile, const std::string &key = "FOOTMAN");

// The tile n steps from a tile in a direction; none off the board.
Tile *along(Tile *from, int dir, int steps);

} // namespace zerel::test
