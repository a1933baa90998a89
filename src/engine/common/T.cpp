/*
 * Sets terrain over tile lists, picks or removes tiles at random, gathers them by distance and
 * filters them for placing an entity. The functions keep no state of their own; they change only
 * the list or the tiles passed in.
 */
#include "engine/common/T.h"

#include <unordered_set>

#include "engine/common/L.h"
#include "engine/tile/Tile.h"
#include "vuz/math/MathUtils.h"

namespace zerel {

using vuz::Ref;

void T::setTerrain(const TileList &tiles, Terrain &terrain) {
    for (auto &tile : tiles)
        tile->setTerrain(terrain);
}

Ref<Tile> T::getRandomTileFromList(const TileList &tiles) {
    if (tiles.empty()) {
        L::error("can't get tile as list is empty");
        return nullptr;
    }
    // The bound is the last index, so a list of 5 draws from 0 to 4.
    return tiles[vuz::MathUtils::random(static_cast<int32_t>(tiles.size()) - 1)];
}

Ref<Tile> T::removeRandomTileFromList(TileList &tiles) {
    if (tiles.empty()) {
        L::error("can't remove tile as list is empty");
        return nullptr;
    }
    auto at = tiles.begin() + vuz::MathUtils::random(static_cast<int32_t>(tiles.size()) - 1);
    // Taken before the erase, which moves the later elements down over this slot.
    Ref<Tile> picked = *at;
    tiles.erase(at);
    return picked;
}

// Walks breadth first: ring holds the tiles at distance d - 1, and seen stops a tile from entering
// again by another path. With min 2 and max 3 the first ring is still walked, but left out of the
// result.
T::TileList T::getTilesInsideRange(const Ref<Tile> &centre, int32_t min, int32_t max) {
    TileList result;
    std::unordered_set<const Tile *> seen{centre.get()};
    TileList ring{centre};
    if (min == 0) result.push_back(centre);
    for (int32_t d = 1; d <= max; d++) {
        TileList next;
        for (auto &tile : ring)
            for (auto &neighbour : tile->getNeighbours())
                if (seen.insert(neighbour.get()).second) next.push_back(neighbour);
        if (d >= min) result.insert(result.end(), next.begin(), next.end());
        ring = std::move(next);
    }
    return result;
}

void T::addToListIfPathableBy(TileList &list, const Ref<Tile> &tile, const Ref<Entity> &entity) {
    if (tile->isAddable(entity) && tile->isLivable(entity)) list.push_back(tile);
}

} // namespace zerel
