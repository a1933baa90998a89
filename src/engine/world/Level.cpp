/*
 * Builds a board of hexagonal cells, fills it from a layout and answers geometric lookups on it.
 * Creation has a fixed order: tiles, neighbour links, terrain and entities, then the sort, after
 * which the path finder gets the list. Cells are addressed by column r and row s, odd columns
 * lying half a cell further along y; the sight and distance lookups use u = r and v = s - r / 2
 * instead. The list of playing cells is one static shared by all levels, so filling a new board
 * replaces the previous board's cells in it.
 */
#include "engine/world/Level.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <unicode/uchar.h>

#include "engine/Mode.h"
#include "engine/Path.h"
#include "engine/PathFinder.h"
#include "engine/WorldCamera.h"
#include "engine/common/L.h"
#include "engine/common/T.h"
#include "engine/entity/Entity.h"
#include "engine/entity/Player.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/LevelLayout.h"
#include "engine/world/World.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace zerel {

using vuz::Ref;

namespace {
// Halves go towards positive infinity: 2.5 gives 3 and -1.5 gives -1, where std::round would give
// -2. Every lookup below uses it, so ties on cell borders fall the same way.
int32_t levelRoundHalfUp(float value) {
    return vuz::toInt(std::floor(value + 0.5f));
}
} // namespace

Level::Level(World *world, int32_t width, int32_t height)
    : world(world), width(width), height(height),
      tiles(static_cast<size_t>(width), std::vector<Ref<Tile>>(static_cast<size_t>(height))) {}

Level::~Level() {
    // Neighbours point at each other; unlinking them lets the tiles go with the level.
    for (auto &column : tiles)
        for (auto &tile : column) {
            // The constructor fills the grid with null references, which stay until createTiles
            // runs.
            if (!tile) continue;
            // Entities that outlive the board (the warrior) must not keep pointing at its cells.
            for (auto &entity : tile->entities)
                if (entity->tile == tile.get()) entity->unSetTile();
            // An entity may hold tiles of the board (the warrior's reach, his path): the board lets go of its
            // entities so neither keeps the other.
            tile->entities.clear();
            tile->blocker = tile->fg = tile->exit = nullptr;
            tile->neighbours.fill(nullptr);
            tile->neighbourList.clear();
            tile->dijWalkPrev = tile->dijFlyPrev = tile->parent = nullptr;
        }
}

// The list holds strong references, so the playing tiles of a destroyed level live on, unlinked,
// until the next setToLayout clears it.
std::vector<Ref<Tile>> &Level::sortedTileList() {
    static std::vector<Ref<Tile>> list;
    return list;
}

Ref<Level> Level::createAndSetLayout(World *world, const LevelLayout *layout) {
    auto level = vuz::make<Level>(world, 9, 11);
    level->createTiles();
    level->setNeighbours();
    level->setToLayout(layout);
    level->sort();
    PathFinder::INSTANCE().setTiles(sortedTileList());
    // The view is limited to the new board and centred on it.
    if (world && world->camera) world->camera->setLimitsAndIterator(true);
    return level;
}

void Level::createTiles() {
    for (int32_t r = 0; r < width; r++)
        for (int32_t s = 0; s < height; s++) {
            tiles[r][s] = vuz::make<Tile>(r, s);
            tiles[r][s]->resize();
            tiles[r][s]->setVisibility(true);
        }
}

// Links each cell to its neighbours, with row offsets that depend on the column's parity because
// odd columns are shifted. From (2, 4) the directions 0 to 5 lead to (2, 5), (3, 4), (3, 3), (2,
// 3), (1, 3), (1, 4); from (3, 4) they lead to (3, 5), (4, 5), (4, 4), (3, 3), (2, 4), (2, 5).
// Direction d is undone by (d + 3) % 6.
void Level::setNeighbours() {
    static const int32_t dr[6] = {0, 1, 1, 0, -1, -1};
    for (int32_t r = 0; r < width; r++)
        for (int32_t s = 0; s < height; s++) {
            Tile &tile = *tiles[r][s];
            if (!tile.neighbourList.empty()) {
                L::error(this, "already has neighbours");
                tile.neighbourList.clear();
            }
            int32_t odd = r % 2;
            const int32_t ds[6] = {1, odd, odd - 1, -1, odd - 1, odd};
            for (int32_t dir = 0; dir < 6; dir++) {
                int32_t nr = r + dr[dir], ns = s + ds[dir];
                if (nr < 0 || nr >= width || ns < 0 || ns >= height) continue;
                // The list is packed and holds existing neighbours only, while the array keeps
                // each one at its direction index and leaves null at the grid's edge. Cells
                // outside the playing area are linked as well.
                tile.neighbourList.push_back(tiles[nr][ns]);
                tile.neighbours[dir] = tiles[nr][ns];
            }
        }
}

void Level::setToLayout(const LevelLayout *layout) {
    availableTiles.clear();
    auto &sorted = sortedTileList();
    sorted.clear();
    if (layout) {
        for (size_t r = 0; r < layout->columns.size(); r++) {
            // Converted to UTF-16 so that a character of several UTF-8 bytes in the basic plane
            // still counts as one cell and does not shift the rest of the column.
            std::u16string column = vuz::toUtf16(layout->columns[r]);
            for (size_t i = 0; i < column.size(); i++) {
                // In column 0 of the standard board, which starts at row 2, the third character
                // describes (0, 4). Grid cells the layout does not reach stay out of the sorted
                // list.
                auto &tile = tiles[r][layout->sStart[r] + static_cast<int32_t>(i)];
                setTerrainChar(*tile, column[i], layout);
                sorted.push_back(tile);
            }
        }
        return;
    }
    // The plain board sets neither start nor exit and leaves availableTiles empty, so addLakes
    // finds no room on it.
    for (int32_t r = 0; r < width; r++)
        for (int32_t s = LevelLayout::OFFSETS[r]; s < LevelLayout::OFFSETS[r] + LevelLayout::LENGTHS[r]; s++) {
            tiles[r][s]->setTerrain(Terrain::FLOOR());
            sorted.push_back(tiles[r][s]);
        }
}

void Level::setTerrainChar(Tile &tile, char16_t c, const LevelLayout *) {
    auto self = std::static_pointer_cast<Tile>(tile.shared_from_this());
    if (u_isalpha(c)) {
        // The modes name their entities by plain letters; other scripts have none to give.
        Ref<Entity> entity;
        // The range test comes before the narrowing to char: the Cyrillic letter U+0441 would
        // otherwise be cut to 0x41 and read as 'A'.
        if (c < 0x80 && world && world->mode) entity = world->mode->getEntity(static_cast<char>(c));
        if (!entity) throw vuz::ArgumentException("no entity for " + vuz::toUtf8(c));
        tile.setTerrain(Terrain::FLOOR());
        entity->setAndMoveToTile(&tile);
        return;
    }
    switch (c) {
    case u' ':
        tile.setTerrain(Terrain::FLOOR());
        break;
    case u'.':
        tile.setTerrain(Terrain::FLOOR());
        availableTiles.push_back(self);
        break;
    case u'#':
        tile.setTerrain(Terrain::ROCK());
        break;
    case u'~':
        tile.setTerrain(Terrain::LAVA());
        break;
    case u'^':
        setExitTile(self);
        break;
    case u'$':
        setStartTile(self);
        break;
    default:
        break;
    }
}

void Level::setStartTile(const Ref<Tile> &tile) {
    startTile = tile;
    tile->setTerrain(Terrain::FLOOR());
}

void Level::setExitTile(const Ref<Tile> &tile) {
    exitTile = tile;
    tile->setTerrain(Terrain::FLOOR());
}

// The world's player is the mover the search is made for, or null when there is no world or no
// player yet.
bool Level::hasWalkablePath(const Ref<Tile> &a, const Ref<Tile> &b) {
    const Entity *mover = world ? world->player.get() : nullptr;
    return !PathFinder::INSTANCE().getAStarPath(a, b, mover, true, true, true)->isEmpty();
}

namespace {
// A tile that is not in the list is accepted too, and its terrain is replaced regardless, so rock
// or lava laid there earlier gives way to floor.
void makeUnavailableFloor(std::vector<Ref<Tile>> &available, const Ref<Tile> &tile) {
    available.erase(std::remove(available.begin(), available.end(), tile), available.end());
    tile->setTerrain(Terrain::FLOOR());
}
} // namespace

void Level::clearTile(const Ref<Tile> &tile) {
    makeUnavailableFloor(availableTiles, tile);
    // Whichever end is cleared, the ring around the exit stays open so the exit is reachable.
    if (!exitTile) return;
    for (auto &neighbour : exitTile->getNeighbours())
        makeUnavailableFloor(availableTiles, neighbour);
}

std::vector<Ref<Tile>> Level::addLakes(int32_t count, int32_t size, Terrain &terrain) {
    std::vector<Ref<Tile>> result;
    auto isAvailable = [&](const Ref<Tile> &tile) {
        return std::find(availableTiles.begin(), availableTiles.end(), tile) != availableTiles.end();
    };
    for (int32_t lake = 0; lake < count; lake++) {
        Ref<Tile> t = T::getRandomTileFromList(availableTiles);
        for (int32_t i = 0; i < size; i++) {
            // Only a lake's first cell can be null here, when the free cells have run out; later
            // cells were checked before the step. The cells placed so far are still returned.
            if (!t) {
                L::error(this, "no tiles left");
                return result;
            }
            // The find cannot miss: t was either drawn from this list or passed isAvailable.
            // Erasing it also keeps the walk from crossing itself or an earlier lake.
            availableTiles.erase(std::find(availableTiles.begin(), availableTiles.end(), t));
            t->setTerrain(terrain);
            result.push_back(t);
            // Drawn even after the lake's last cell, where the result goes unused. Skipping it
            // there would shift the random sequence and change later draws.
            Ref<Tile> next = T::getRandomTileFromList(t->getNeighbours());
            if (!next || !isAvailable(next)) break;
            t = next;
        }
    }
    return result;
}

// Larger y comes first, so nearer cells are drawn over those behind them. The stable sort keeps
// cells of equal y in column order, which makes the order repeatable.
void Level::sort() {
    std::stable_sort(sortedTileList().begin(), sortedTileList().end(),
                     [](const Ref<Tile> &a, const Ref<Tile> &b) { return b->getY() < a->getY(); });
}

void Level::render(vuz::Batch &batch, float delta) {
    for (auto &tile : sortedTileList())
        tile->render(batch, delta);
}

void Level::renderOverlay(vuz::Batch &batch, float alpha) {
    for (auto &tile : sortedTileList())
        tile->renderOverlay(batch, alpha);
}

const Ref<Tile> &Level::getTileAtRS(int32_t r, int32_t s) const {
    if (r < 0 || r >= width || s < 0 || s >= height)
        throw vuz::IndexException("no tile at " + vuz::toText(r) + "," + vuz::toText(s));
    return tiles[r][s];
}

Ref<Tile> Level::findTileAtUV(int32_t u, int32_t v) const {
    // For u = 3 and v = 2 this gives row 3. A negative u would round the other way in the
    // division, but it is refused before the row is used.
    int32_t s = v + u / 2;
    if (u < 0 || u >= width || s < 0 || s >= height) return nullptr;
    return tiles[u][s];
}

// Rounds to the nearest hex while keeping u + v + w = 0, by recomputing the coordinate with the
// largest rounding error. For (1.4, 0.3, -1.7) rounding gives (1, 0, -2), whose sum is -1; u is
// furthest off and becomes 2. If w is furthest off nothing changes, as w is not used for the
// lookup. A result off the grid throws.
Ref<Tile> Level::getClosestTileUVW(float u, float v, float w) const {
    int32_t ru = levelRoundHalfUp(u), rv = levelRoundHalfUp(v), rw = levelRoundHalfUp(w);
    float du = std::fabs(static_cast<float>(ru) - u), dv = std::fabs(static_cast<float>(rv) - v),
          dw = std::fabs(static_cast<float>(rw) - w);
    if (du > dv && du > dw)
        ru = -rv - rw;
    else if (dv > dw)
        rv = -ru - rw;
    return getTileAtUV(ru, rv);
}

bool Level::isPointTransparent(float u, float v, float w, bool) const {
    int32_t ru = levelRoundHalfUp(u), rv = levelRoundHalfUp(v), rw = levelRoundHalfUp(w);
    float du = std::fabs(static_cast<float>(ru) - u), dv = std::fabs(static_cast<float>(rv) - v),
          dw = std::fabs(static_cast<float>(rw) - w);
    const float T = 0.333f;
    // A candidate off the grid is solid.
    auto seen = [&](int32_t tu, int32_t tv) {
        auto tile = findTileAtUV(tu, tv);
        return tile && tile->isTransparent();
    };
    // Two large errors mean the point lies near a border, and recomputing either coordinate gives
    // the hex on each side. The point (0.5, 0.5, -1) rounds to (1, 1, -1), so the candidates are
    // (0, 1) and (1, 0), the two cells it lies between.
    if (du > T && dv > T) return seen(-rw - rv, rv) || seen(ru, -rw - ru);
    if (du > T && dw > T) return seen(-rw - rv, rv) || seen(ru, rv);
    if (dv > T && dw > T) return seen(ru, -rw - ru) || seen(ru, rv);
    return seen(ru, rv);
}

Ref<Tile> Level::getTileAtXY(float x, float y, bool strict) const {
    float fr = x / static_cast<float>(Tile::tileDX);
    int32_t r = levelRoundHalfUp(fr);
    // The column has to be known first, since its parity decides whether y is shifted back by half
    // a cell.
    if (r % 2 == 1) y -= static_cast<float>(Tile::tileDY) * 0.5f;
    float fs = y / static_cast<float>(Tile::tileDY);
    int32_t s = levelRoundHalfUp(fs);
    if (strict) {
        double er = static_cast<double>(fr - static_cast<float>(r)),
               es = static_cast<double>(fs - static_cast<float>(s));
        // Offsets are in cell widths and heights, so the limit is a radius of about 0.49 cell. An
        // offset of 0.4 in both directions gives 0.32 and is refused, without a log line.
        if (er * er + es * es > 0.24) return nullptr;
    }
    if (r < 0 || r >= width) {
        L::error(this, "r= " + vuz::toText(r) + " is out of bounds");
        return nullptr;
    }
    if (s < 0 || s >= height) {
        L::error(this, "s= " + vuz::toText(s) + " is out of bounds");
        return nullptr;
    }
    return tiles[r][s];
}

// The layout supplies only each column's start and length; the characters come from the tiles as
// they are now. With nine columns the first is indented eight spaces more than the middle one,
// which draws the hexagon's outline.
void Level::printLayout(const LevelLayout &layout) const {
    int32_t columns = static_cast<int32_t>(layout.columns.size());
    for (int32_t c = 0; c < columns; c++) {
        std::string line(10, ' ');
        line += std::string(2 * static_cast<size_t>(std::abs(c - columns / 2)), ' ');
        line += "{";
        int32_t length = static_cast<int32_t>(vuz::toUtf16(layout.columns[c]).size());
        for (int32_t i = 0; i < length; i++)
            line += std::string("'") + tiles[c][layout.sStart[c] + i]->getChar() + "',";
        std::cout << line << "},\n";
    }
}

} // namespace zerel
