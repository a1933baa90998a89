/*
 * Builds one challenge level in a fixed order: layout, start, lakes, exit, a path between them,
 * then monsters. All draws come from the shared generator, which is reseeded once before the lakes
 * and once before the monsters, so an added or dropped draw shifts whatever follows it up to the
 * next reseed.
 */
#include "game/zone/ChallengeZone.h"

#include <algorithm>

#include "engine/ai/Mind.h"
#include "engine/common/L.h"
#include "engine/common/T.h"
#include "engine/entity/Ladder.h"
#include "engine/entity/Monster.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/LevelLayout.h"
#include "engine/world/World.h"
#include "game/features/Portal.h"
#include "game/zone/Demons.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/Numbers.h"

namespace zerel {

bool ChallengeZone::attemptGeneration() {
    world->level = Level::createAndSetLayout(world, baseLayout().get());
    Level &level = *world->level;
    seed();
    auto spawn = addSpawn(level);
    auto lakes = level.addLakes(4, 5, primaryFlyable());
    exitTile = addLadder(level);
    // Each round turns one lake tile into floor and takes it off the list, so the loop runs at
    // most once per lake tile.
    while (!level.hasWalkablePath(spawn, exitTile)) {
        L::debug(this, "removing lava");
        auto dry = T::getRandomTileFromList(lakes);
        if (!dry) break;
        dry->setTerrain(primaryWalkable());
        lakes.erase(std::find(lakes.begin(), lakes.end(), dry));
    }
    // Again, so the monsters do not depend on how much lava had to go.
    seed();
    addMonsters(level.availableTiles, exitTile);
    return true;
}

void ChallengeZone::seed() {
    // The product and the sum wrap instead of overflowing. Seed 2 at depth 3 gives 2 x 86856527 +
    // 3 = 173713057.
    vuz::MathUtils::random_().setSeed(vuz::wrapAdd(vuz::wrapMul(seed_, SEED_FACTOR), static_cast<int64_t>(depth)));
}

void ChallengeZone::addMonsters(std::vector<vuz::Ref<Tile>> &tiles, const vuz::Ref<Tile> &exit) {
    // Integer division: depth 1 gives 196 / 10 + 2 = 21 monsters, depth 3 gives 210 / 10 + 2 = 23.
    int32_t n = (depth * 7 + 189) / 10 + 2;
    if (isEasy()) n = 10 + vuz::MathUtils::random(3);
    Level &level = *world->level;
    Tile *start = level.startTile.get();
    auto near = T::getRandomTileFromList(start->getNeighbours());
    int32_t placed = 0;
    // Every try uses up a tile, so the loop ends even when fewer than n monsters fit. A rejected
    // monster does not advance placed, so the next tile is tried with the same kind and the mix of
    // kinds holds.
    while (placed < n) {
        auto tile = T::removeRandomTileFromList(tiles);
        if (!tile) break;
        auto monster = addMonster(tile.get(), placed);
        bool threatensStart = monster->mind && (monster->mind->canTargetTile(start) ||
                                                (near && monster->mind->canTargetTile(near.get())));
        // A footman cut off from the exit could never reach the warrior.
        bool strandedFootman = monster->key == "FOOTMAN" && !level.hasWalkablePath(tile, exit);
        if (threatensStart || strandedFootman)
            monster->free();
        else
            placed++;
    }
}

vuz::Ref<Monster> ChallengeZone::addMonster(Tile *tile, int32_t index) {
    // The cast relies on the order of the enumerators in Demons::Kind; reordering them changes
    // every challenge level.
    return Demons::create(static_cast<Demons::Kind>(index % 4), tile);
}

vuz::Ref<Tile> ChallengeZone::addSpawn(Level &level) {
    level.clearTile(level.startTile);
    return level.startTile;
}

vuz::Ref<Tile> ChallengeZone::addLadder(Level &level) {
    auto exit = level.exitTile;
    level.clearTile(exit);
    if (depth == MAX_DEPTH)
        vuz::make<Portal>()->setAndMoveToTile(exit.get());
    else
        vuz::make<Ladder>()->setAndMoveToTile(exit.get());
    return exit;
}

} // namespace zerel
