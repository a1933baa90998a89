#pragma once
// The board's one search service: breadth-first distance maps kept on the tiles (a walk and a fly layer),
// A* paths, straight beams, rings, sight lines, sampled lines and tile marks. Ties go to the tile met first
// in the level's drawing order, so searches repeat exactly. Main thread only; it keeps its working sets.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/utility/Array.h"
#include "vuz/utils/Comparator.h"

namespace zerel {

class Entity;
class Path;
class Tile;

class PathFinder {
public:
    using Tiles = utility::Array<vuz::Ref<Tile>>;
    using TileList = std::vector<vuz::Ref<Tile>>;

    // The distance of a tile no target reached, and of an invalid tile never entered nor passed through.
    static constexpr int32_t INF = 999;
    static constexpr int32_t INV = 12345;

    // Orders tiles by squared screen distance to a destination, nearer first.
    class DistanceComparator : public vuz::Comparator<vuz::Ref<Tile>> {
    public:
        explicit DistanceComparator(vuz::Ref<Tile> destination) : destination_(std::move(destination)) {}
        int compare(const vuz::Ref<Tile> &a, const vuz::Ref<Tile> &b) const override;

    private:
        vuz::Ref<Tile> destination_;
    };

    static PathFinder &INSTANCE();

    void setTiles(const TileList &tiles);
    void generateDijMap(const vuz::Ref<Tile> &target, bool fly) { generateDijMap(target, fly, INF); }
    void generateDijMap(const Tiles &targets, bool fly) { generateDijMap(targets, fly, INF); }
    void generateDijMap(const vuz::Ref<Tile> &target, bool fly, int32_t limit);
    void generateDijMap(const Tiles &targets, bool fly, int32_t limit);
    void clearDijMap(bool fly);
    void addDijMapTargets(const Tiles &targets, bool fly);
    void addDijMapTarget(const vuz::Ref<Tile> &target, bool fly);
    // Every tile at INF in that layer; the walkable ones become the working set.
    void setupDijMap(bool fly);
    void setupDijMapAll();
    void evalDijMap(bool fly) { evalDijMap(fly, INF); }
    void evalDijMap(bool fly, int32_t limit);
    // The tiles the last map left unexpanded.
    Tiles &getRemainingDijTiles() { return Q; }
    vuz::Ref<Tile> findSmallest(const Tiles &tiles, bool fly) const;
    vuz::Ref<Tile> getLargestNonINF(bool fly) const;
    // Start first; with nextToGoal it ends beside the goal; an empty path when the goal cannot be reached.
    vuz::Ref<Path> getAStarPath(const vuz::Ref<Tile> &start, const vuz::Ref<Tile> &goal, const Entity *mover,
                                bool nextToGoal, bool, bool allowExits);
    // A state error "cannot find minimum of empty set" for an empty set.
    vuz::Ref<Tile> getMinF(const Tiles &tiles) const;
    vuz::Ref<Path> reconstructPath(const vuz::Ref<Tile> &end);
    TileList getBeam(const vuz::Ref<Tile> &origin, int32_t dir, int32_t minDist, int32_t maxDist, bool ignoreTerrain,
                     bool ignoreEntities, const Entity *self) const;
    // 6 x radius tiles starting down-left; cut short (with a log line) where it leaves the board.
    TileList getRing(const vuz::Ref<Tile> &centre, int32_t radius) const;
    bool areTilesInLos(const Tile &a, const Tile &b, bool flag) const;
    TileList getTilesBetween(const Tile &a, const Tile &b) const;
    TileList getTilesAtPoint(float u, float v, float w) const;
    // From b to a without consecutive repeats.
    TileList getLine(const Tile &a, const Tile &b) const;
    void clearMarks();
    void markTile(Tile &tile) { markTile(tile, 1); }
    void markTile(Tile &tile, int32_t n);
    void markOnlyTiles(const TileList &list);
    void markTiles(const TileList &list) { markTiles(list, 1); }
    void markTiles(const TileList &list, int32_t n);
    int32_t countMarked() const;
    static float estimateDist2(const Tile &a, const Tile &b);

    Tiles tiles;
    Tiles Q;
    std::unordered_map<const Tile *, const Tile *> cameFrom;
    std::unordered_map<const Tile *, int32_t> costSoFar;
    Tiles openSet;

private:
    PathFinder() = default;
};

} // namespace zerel
