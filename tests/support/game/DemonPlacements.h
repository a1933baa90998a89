#pragma once
// Records the demons a level generator places, in placement order, with what its rules look at at that moment,
// so that a seeded level can be checked placement by placement; and the fire beam's reach as the wizard's
// attack defines it, to check the wizard's part in those rules on its own.
//
//     void addMonsters(TileList &tiles) override { log.begin(*world->level); FleeceZone::addMonsters(tiles); }
//     ... log.placed(*world->level, tile, index, demon, connected);

#include <cstdint>
#include <functional>
#include <vector>

#include "game/zone/Demons.h"
#include "vuz/utils/Object.h"

namespace zerel {
class Level;
class Monster;
class Tile;
} // namespace zerel

namespace zerel::test {

struct Placement {
    int32_t index;
    vuz::Ref<Tile> tile;
    vuz::Ref<Monster> demon;
    Demons::Kind kind;
    // A walkable path led from its tile to the exit.
    bool connected;
    // What its mind could target when placed: the start tile, the start's neighbour drawn as near.
    bool reachesStart, reachesNear;
    // What a fire beam from its tile reaches, by the beam's own rules.
    bool beamStart, beamNear;
    // Still on the board once the level is made.
    bool kept() const;
};

class PlacementLog {
public:
    // Where the placing begins, before its first draw: peeks at the near tile it is about to draw, leaving the
    // shared generator as it was, and starts a new list (a generator may try a level more than once).
    void begin(Level &level);
    void placed(Level &level, Tile *tile, int32_t index, const vuz::Ref<Monster> &demon, bool connected);
    // Checks every placement (gtest failures): its index is the number kept before it, its kind the one kindFor
    // names, a wizard reaches what its beam reaches, and it was kept exactly when it could strike neither the
    // start nor near and also refused does not hold. Returns the number kept.
    int32_t check(const std::function<Demons::Kind(const Placement &)> &kindFor,
                  const std::function<bool(const Placement &)> &refused) const;
    // The demons of a kind still on the board, and those taken back.
    int32_t keptOf(Demons::Kind kind) const;
    int32_t takenBackOf(Demons::Kind kind) const;

    std::vector<Placement> placements;
    vuz::Ref<Tile> near;
};

// The first demon of the kind among the entities, or none.
vuz::Ref<Monster> findDemon(Demons::Kind kind);
// Along one of the six directions, 1 to 5 steps, passing every entity, up to and including a tile that cannot
// be flown over, never off the board.
bool beamReaches(Tile *from, Tile *target);
// The kind of a demon of the four kinds; an argument error for any other monster.
Demons::Kind kindOf(Monster &demon);

} // namespace zerel::test
