/*
 * Answers the board's distance, route, shape and sight questions. A distance map needs a fixed
 * order: a setup resets one layer and fills Q, targets are set to 0, then evalDijMap spreads
 * outwards and leaves the results on the tiles themselves. Path search has its own open set, costs
 * and links, so it does not touch Q. Beams and rings step from neighbour to neighbour, while sight
 * and line queries sample cube coordinates against the current world's level. A new search
 * overwrites the working sets of the last one of its kind.
 */
#include "engine/PathFinder.h"

#include <algorithm>
#include <cmath>

#include "engine/Path.h"
#include "engine/common/L.h"
#include "engine/entity/Entity.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "game/features/Bomb.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {

using vuz::Ref;

namespace {
// Turns a raw tile pointer back into a shared reference; the tile must already be owned by one, or
// shared_from_this throws.
Ref<Tile> pathTileRef(const Tile *tile) {
    return std::static_pointer_cast<Tile>(const_cast<Tile *>(tile)->shared_from_this());
}
// Halves go up on both sides of zero: 0.5 gives 1 and -0.5 gives 0, where std::round would give
// -1.
int32_t roundHalfUp(float value) {
    return vuz::toInt(std::floor(value + 0.5f));
}
const Level &levelOfWorld() {
    return *World::getNotNullInstance().level;
}
} // namespace

int PathFinder::DistanceComparator::compare(const Ref<Tile> &a, const Ref<Tile> &b) const {
    return estimateDist2(*a, *destination_) < estimateDist2(*b, *destination_) ? -1 : 1;
}

PathFinder &PathFinder::INSTANCE() {
    static PathFinder instance;
    return instance;
}

void PathFinder::setTiles(const TileList &list) {
    L::debug(this, "set tiles");
    tiles.clear();
    for (auto &tile : list)
        tiles.add(tile);
}

void PathFinder::generateDijMap(const Ref<Tile> &target, bool fly, int32_t limit) {
    // The setup has to come first: it writes INF over the distances and would wipe out the
    // target's 0.
    setupDijMap(fly);
    target->setDijDist(0, fly);
    evalDijMap(fly, limit);
}

void PathFinder::generateDijMap(const Tiles &targets, bool fly, int32_t limit) {
    setupDijMap(fly);
    addDijMapTargets(targets, fly);
    evalDijMap(fly, limit);
}

void PathFinder::clearDijMap(bool fly) {
    for (auto &tile : tiles)
        tile->setDijDist(INV, fly);
}

void PathFinder::addDijMapTargets(const Tiles &targets, bool fly) {
    for (auto &target : targets)
        addDijMapTarget(target, fly);
}

void PathFinder::addDijMapTarget(const Ref<Tile> &target, bool fly) {
    target->setDijDist(0, fly);
}

void PathFinder::setupDijMap(bool fly) {
    Q.clear();
    for (auto &tile : tiles) {
        tile->setDijDist(INF, fly);
        // Tiles left out of Q can still be given a distance by a neighbour but do not pass one on,
        // so they bound the map.
        if (tile->isWalkable()) Q.add(tile);
    }
}

void PathFinder::setupDijMapAll() {
    Q.clear();
    for (auto &tile : tiles) {
        tile->setDijDist(INF, false);
        Q.add(tile);
    }
}

void PathFinder::evalDijMap(bool fly, int32_t limit) {
    while (!Q.isEmpty()) {
        Ref<Tile> q = findSmallest(Q, fly);
        if (!q) break; // only invalid tiles left
        Q.removeValue(q, true);
        int32_t distance = q->getDijDist(fly);
        // With limit 3, tiles at 0 to 2 are expanded and their neighbours at 3 still get a
        // distance. The first tile taken at 3 goes back, so Q keeps the whole unexpanded rest.
        if (distance >= limit) {
            Q.add(q);
            break;
        }
        for (auto &r : q->getNeighbours()) {
            int32_t through = r->getDijDist(fly);
            if (through == INV) continue;
            if (distance + 1 < through) {
                r->setDijDist(distance + 1, fly);
                r->setDijPrev(q.get(), fly);
            }
        }
    }
}

Ref<Tile> PathFinder::findSmallest(const Tiles &list, bool fly) const {
    Ref<Tile> smallest;
    // One above INF, so unreached tiles can be chosen but INV ones cannot; the strict comparison
    // below keeps the first of equals.
    int32_t best = 1000;
    for (auto &tile : list)
        if (tile->getDijDist(fly) < best) {
            best = tile->getDijDist(fly);
            smallest = tile;
        }
    return smallest;
}

Ref<Tile> PathFinder::getLargestNonINF(bool fly) const {
    Ref<Tile> largest;
    int32_t best = -1;
    for (auto &tile : tiles) {
        int32_t distance = tile->getDijDist(fly);
        // Leaves out INF and INV alike. As best starts at -1, a target at 0 counts too, and null
        // means that no tile has a distance.
        if (distance <= INF - 1 && distance > best) {
            best = distance;
            largest = tile;
        }
    }
    return largest;
}

// A* with a cost of 1 a step and the range to the goal as the estimate. The start enters
// unchecked, but the goal is tested like any other neighbour: one that has an exit needs
// allowExits, and one the mover cannot path onto needs nextToGoal. A null mover skips the pathing
// test.
Ref<Path> PathFinder::getAStarPath(const Ref<Tile> &start, const Ref<Tile> &goal, const Entity *mover, bool nextToGoal,
                                   bool, bool allowExits) {
    openSet.clear();
    cameFrom.clear();
    costSoFar.clear();
    start->setF(0);
    openSet.add(start);
    cameFrom[start.get()] = nullptr;
    costSoFar[start.get()] = 0;
    while (!openSet.isEmpty()) {
        Ref<Tile> q = getMinF(openSet);
        openSet.removeValue(q, true);
        if (q->equals(goal.get()) || (nextToGoal && q->isNeighbour(goal.get()))) return reconstructPath(q);
        int32_t d = costSoFar[q.get()] + 1;
        for (auto &r : q->getNeighbours()) {
            if (!allowExits && r->hasExit()) continue;
            if (mover && !r->isPathableBy(mover->locomotion.get())) continue;
            auto known = costSoFar.find(r.get());
            // An equal cost is no improvement, so the first of two equally long routes to a tile
            // stays.
            if (known != costSoFar.end() && d >= known->second) continue;
            costSoFar[r.get()] = d;
            r->setF(d + r->getRange(goal.get()));
            openSet.add(r);
            cameFrom[r.get()] = q.get();
        }
    }
    return vuz::make<Path>();
}

Ref<Tile> PathFinder::getMinF(const Tiles &list) const {
    if (list.isEmpty()) throw vuz::StateException("cannot find minimum of empty set");
    Ref<Tile> min = list.get(0);
    for (auto &tile : list)
        if (tile->getF() < min->getF()) min = tile;
    return min;
}

// Follows cameFrom from the end back to the start, whose link is null, then reverses the run. It
// must be called before another search clears the links.
Ref<Path> PathFinder::reconstructPath(const Ref<Tile> &end) {
    std::vector<Ref<Tile>> backwards;
    for (const Tile *at = end.get(); at;) {
        backwards.push_back(pathTileRef(at));
        auto previous = cameFrom.find(at);
        at = previous == cameFrom.end() ? nullptr : previous->second;
    }
    auto path = vuz::make<Path>();
    path->nodes.assign(backwards.rbegin(), backwards.rend());
    return path;
}

PathFinder::TileList PathFinder::getBeam(const Ref<Tile> &origin, int32_t dir, int32_t minDist, int32_t maxDist,
                                         bool ignoreTerrain, bool ignoreEntities, const Entity *self) const {
    TileList beam;
    origin->getTileInDir(dir); // checks the direction
    Ref<Tile> q = origin->neighbours[dir];
    if (minDist == 0) beam.push_back(origin);
    for (int32_t i = 1; i <= maxDist && q; i++) {
        if (q->hasNullTerrain()) break;
        // Added before the blocking tests, so the wall or entity that stops the beam is its last
        // tile. Nearer than minDist it still stops the beam, without being added.
        if (i >= minDist) beam.push_back(q);
        if (!ignoreTerrain && !q->isFlyable()) break;
        const auto &blocker = q->getBlocker();
        if (!ignoreEntities && blocker && blocker.get() != self && !dynamic_cast<Bomb *>(blocker.get())) break;
        q = q->neighbours[dir];
    }
    return beam;
}

// Goes to the corner in direction 4, then along six sides of radius steps, adding each tile after
// the step. The corner itself therefore comes last, and radius 2 gives 12 tiles; radius 0 gives an
// empty list, not the centre.
PathFinder::TileList PathFinder::getRing(const Ref<Tile> &centre, int32_t radius) const {
    TileList ring;
    Ref<Tile> q = centre->getTileInDirAndDist(4, radius);
    if (!q) {
        L::debug(this, "failed to find tiles in ring");
        return ring;
    }
    for (int32_t dir = 0; dir < 6; dir++)
        for (int32_t step = 0; step < radius; step++) {
            q = q->getTileInDir(dir);
            if (!q) {
                L::debug(this, "failed to find tiles in ring");
                return ring;
            }
            ring.push_back(q);
        }
    return ring;
}

bool PathFinder::areTilesInLos(const Tile &a, const Tile &b, bool flag) const {
    int32_t n = a.getRange(&b);
    if (n == 0) return true;
    const Level &level = levelOfWorld();
    // Samples lie strictly between the ends: range 3 tests t = 1/3 and 2/3, and range 1 tests
    // nothing, so neighbours see each other.
    for (int32_t i = 1; i < n; i++) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        float u = static_cast<float>(a.u) * (1 - t) + static_cast<float>(b.u) * t;
        float v = static_cast<float>(a.v) * (1 - t) + static_cast<float>(b.v) * t;
        float w = static_cast<float>(a.w) * (1 - t) + static_cast<float>(b.w) * t;
        if (!level.isPointTransparent(u, v, w, flag)) return false;
    }
    return true;
}

PathFinder::TileList PathFinder::getTilesBetween(const Tile &a, const Tile &b) const {
    return getTilesAtPoint(static_cast<float>(a.u + b.u) / 2, static_cast<float>(a.v + b.v) / 2,
                           static_cast<float>(a.w + b.w) / 2);
}

// Finds the one tile under a point, or the two that share the edge it lies on. Halfway between (0,
// 0, 0) and (1, 1, -2) is (0.5, 0.5, -1), which rounds to 1, 1, -1; u and v are both halves, so
// the cells are (0, 1) and (1, 0). Each cell keeps some rounded coordinates and derives the other
// from the zero sum. Cells without a tile are dropped.
PathFinder::TileList PathFinder::getTilesAtPoint(float u, float v, float w) const {
    int32_t ru = roundHalfUp(u), rv = roundHalfUp(v), rw = roundHalfUp(w);
    bool halfU = std::fabs(u - static_cast<float>(ru)) > 0.499f, halfV = std::fabs(v - static_cast<float>(rv)) > 0.499f,
         halfW = std::fabs(w - static_cast<float>(rw)) > 0.499f;
    std::vector<std::pair<int32_t, int32_t>> cells;
    if (halfU && halfV)
        cells = {{-(rv + rw), rv}, {ru, -(ru + rw)}};
    else if (halfU && halfW)
        cells = {{-(rv + rw), rv}, {ru, rv}};
    else if (halfV && halfW)
        cells = {{ru, -(ru + rw)}, {ru, rv}};
    else
        cells = {{ru, rv}};
    const Level &level = levelOfWorld();
    TileList found;
    for (auto [cu, cv] : cells)
        if (auto tile = level.findTileAtUV(cu, cv)) found.push_back(tile);
    return found;
}

PathFinder::TileList PathFinder::getLine(const Tile &a, const Tile &b) const {
    int32_t du = a.u - b.u, dv = a.v - b.v, dw = a.w - b.w;
    // Neighbours that differ by (1, -1, 0) give 2, so three points are sampled, finer than one a
    // tile.
    int32_t n = std::max({std::abs(du - dv), std::abs(dv - dw), std::abs(dw - du)});
    TileList line;
    if (n == 0) {
        line.push_back(pathTileRef(&a));
        return line;
    }
    const Level &level = levelOfWorld();
    for (int32_t step = 0; step <= n; step++) {
        float t = static_cast<float>(step) / static_cast<float>(n);
        auto tile = level.getClosestTileUVW(static_cast<float>(b.u) * (1 - t) + static_cast<float>(a.u) * t,
                                            static_cast<float>(b.v) * (1 - t) + static_cast<float>(a.v) * t,
                                            static_cast<float>(b.w) * (1 - t) + static_cast<float>(a.w) * t);
        if (line.empty() || !line.back()->equals(tile.get())) line.push_back(tile);
    }
    return line;
}

void PathFinder::clearMarks() {
    for (auto &tile : tiles)
        tile->setMark(0);
}

void PathFinder::markTile(Tile &tile, int32_t n) {
    tile.setMark(n);
}

// Clearing reaches just the tiles given to setTiles, while marking touches whatever the list
// holds.
void PathFinder::markOnlyTiles(const TileList &list) {
    clearMarks();
    markTiles(list);
}

void PathFinder::markTiles(const TileList &list, int32_t n) {
    for (auto &tile : list)
        tile->setMark(n);
}

int32_t PathFinder::countMarked() const {
    int32_t count = 0;
    for (auto &tile : tiles)
        if (tile->isMarked()) count++;
    return count;
}

// The square root is left out, as squared distances sort in the same order.
float PathFinder::estimateDist2(const Tile &a, const Tile &b) {
    float dx = a.getX() - b.getX(), dy = a.getY() - b.getY();
    return dx * dx + dy * dy;
}

} // namespace zerel
