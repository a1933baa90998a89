#pragma once
// Builds the three levels of a seeded challenge: the start, lava lakes, the exit (a ladder, or the portal on
// the last level) and the monsters. Each level first resets the shared generator from the challenge's seed
// and the depth, so a challenge yields the same levels whatever was drawn before, on every machine.

#include <cstdint>
#include <vector>

#include "engine/world/Zone.h"

namespace zerel {

class Level;
class Monster;
class Tile;

class ChallengeZone : public Zone {
public:
    // The level whose exit is a portal.
    static constexpr int32_t MAX_DEPTH = 3;
    // Seeds of this and above (the normal and daily challenges) are the easy family.
    static constexpr int64_t EASY_SEED = 100000;
    static constexpr int64_t SEED_FACTOR = 86856527;

    // Always succeeds: lava is turned back into floor until a path leads from start to exit.
    bool attemptGeneration() override;
    virtual bool isEasy() { return seed_ >= EASY_SEED; }
    // Resets the shared generator from seed x 86856527 + depth (64-bit).
    virtual void seed();
    virtual void addMonsters(std::vector<vuz::Ref<Tile>> &tiles, const vuz::Ref<Tile> &exit);
    // By index mod 4: footman, archer, demolitionist, wizard, placed on the tile.
    virtual vuz::Ref<Monster> addMonster(Tile *tile, int32_t index);
    virtual vuz::Ref<Tile> addSpawn(Level &level);
    virtual vuz::Ref<Tile> addLadder(Level &level);

    // The challenge seed (set by the mode); named apart from seed() as the field of an operation's name.
    int64_t seed_ = 1;
    int32_t depth = 1;
    vuz::Ref<Tile> exitTile;
};

} // namespace zerel
