#pragma once
// The board of one level: a fixed 9 by 11 grid of tiles (the 79 playing cells carry ground, the rest keep the
// NULL_ terrain), each linked to its six neighbours, and the shared list of playing cells in drawing order.
// A level is built whole by createAndSetLayout and replaced, never reset; when it ends it unlinks its tiles.

#include <cstdint>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {
class Batch;
}

namespace zerel {

class LevelLayout;
class Terrain;
class Tile;
class World;

class Level : public vuz::Object {
public:
    Level(World *world, int32_t width, int32_t height);
    ~Level() override;

    // Builds the grid and its links; a null layout gives the plain 79-cell floor board.
    static vuz::Ref<Level> createAndSetLayout(World *world, const LevelLayout *layout);
    // The playing cells of the newest level, highest on screen first; shared by drawing, search and saving.
    static std::vector<vuz::Ref<Tile>> &sortedTileList();

    void render(vuz::Batch &batch, float delta);
    void renderOverlay(vuz::Batch &batch, float alpha);
    // Lookups of on-grid cells; an index error names the cell otherwise.
    const vuz::Ref<Tile> &getTileAtRS(int32_t r, int32_t s) const;
    const vuz::Ref<Tile> &getTileAtIndex(int32_t index) const { return getTileAtRS(index / 100, index % 100); }
    const vuz::Ref<Tile> &getTileAtUV(int32_t u, int32_t v) const { return getTileAtRS(u, v + u / 2); }
    // The cell, or null off the grid.
    vuz::Ref<Tile> findTileAtUV(int32_t u, int32_t v) const;
    vuz::Ref<Tile> getClosestTileUVW(float u, float v, float w) const;
    // Whether a point of a sight line sees through: near the border of hexes, when any candidate does.
    bool isPointTransparent(float u, float v, float w, bool) const;
    // The cell under a board point; strict refuses points between cell centres; off the grid logs and gives null.
    vuz::Ref<Tile> getTileAtXY(float x, float y, bool strict) const;

    // Generation
    // An A* path for the world's player from a to b exists.
    virtual bool hasWalkablePath(const vuz::Ref<Tile> &a, const vuz::Ref<Tile> &b);
    // Applies one layout character: a letter places the mode's entity for it on floor (an argument error
    // "no entity for " + the letter when the mode has none); ' ' and '.' floor ('.' also free for placing);
    // '#' rock; '~' lava; '^' the exit; '$' the start; anything else leaves the cell as it is.
    virtual void setTerrainChar(Tile &tile, char16_t c, const LevelLayout *layout);
    // The tile becomes floor and the start or the exit.
    virtual void setStartTile(const vuz::Ref<Tile> &tile);
    virtual void setExitTile(const vuz::Ref<Tile> &tile);
    // Makes the tile floor and takes it out of availableTiles; so too for every neighbour of the exit.
    virtual void clearTile(const vuz::Ref<Tile> &tile);
    // Random walks over available cells, each up to size cells of the terrain; a walk ends at its first step
    // onto an unavailable cell. One draw for each lake's first cell, one after every cell placed.
    virtual std::vector<vuz::Ref<Tile>> addLakes(int32_t count, int32_t size, Terrain &terrain);
    // The board, one line per column, on standard output.
    void printLayout(const LevelLayout &layout) const;

    void createTiles();
    void setNeighbours();
    void setToLayout(const LevelLayout *layout);
    void sort();

    World *world;
    int32_t width, height;
    std::vector<std::vector<vuz::Ref<Tile>>> tiles;
    vuz::Ref<Tile> startTile, exitTile;
    std::vector<vuz::Ref<Tile>> availableTiles;
};

} // namespace zerel
