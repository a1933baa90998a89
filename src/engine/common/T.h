#pragma once
// The game's tile-list helpers: terrain for many tiles, random picks that draw from the shared seeded
// generator, rings of tiles around a centre, and the pathable test for placing an entity.

#include <cstdint>
#include <vector>

#include "vuz/utils/Object.h"

namespace zerel {

class Entity;
class Terrain;
class Tile;

class T {
public:
    T() = delete;
    using TileList = std::vector<vuz::Ref<Tile>>;

    static void setTerrain(const TileList &tiles, Terrain &terrain);
    // One draw unless the list is empty (then an error line and null).
    static vuz::Ref<Tile> getRandomTileFromList(const TileList &tiles);
    static vuz::Ref<Tile> removeRandomTileFromList(TileList &tiles);
    // The tiles whose ring distance from the centre lies in min..max, ring by ring, each in discovery order.
    static TileList getTilesInsideRange(const vuz::Ref<Tile> &centre, int32_t min, int32_t max);
    static void addToListIfPathableBy(TileList &list, const vuz::Ref<Tile> &tile, const vuz::Ref<Entity> &entity);
};

} // namespace zerel
