#pragma once
// One hex cell of the board: its offset (r, s) and cube (u, v, w) coordinates and six neighbours, its terrain,
// the entities standing on it (one may block it), the path finder's scratch fields, a short damage effect,
// the targeting overlay and the three sprites it is drawn with.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ability/DamageType.h"
#include "engine/common/Inspectable.h"
#include "engine/entity/EntityOwner.h"
#include "vuz/graphics/Color.h"
#include "vuz/utils/Object.h"

namespace vuz {
class Batch;
}

namespace zerel {

class Entity;
class Locomotion;
class Terrain;
class TileSprite;

class Tile : public vuz::Object, public EntityOwner, public Inspectable {
public:
    // The six directions clockwise from straight up; NULL_ is the missing one.
    enum class Dir : int32_t { U = 0, UR = 1, DR = 2, D = 3, DL = 4, UL = 5, NULL_ = -1 };
    enum class TargetingState {
        NONE,
        SELECTED,
        INVALID,
        TARGETABLE,
        PATH,
        AFFECTED,
        MONSTER_TARGETABLE,
        MONSTER_IN_RANGE
    };

    // Metrics of the tile art, set by resize(bool).
    static inline int32_t tileWidth = 32, tileHeight = 38, tilePad = 0;
    static inline float offsetX = 16.0f, offsetY = 14.0f;
    static inline int32_t tileDX = 26, tileDY = 28, tileDZ = 4;
    static inline int32_t iconOffsetX = 4, iconOffsetY = 12, HUDSize = 24, HUDIconSize = 10;
    static constexpr int32_t EXTRA_SIZE = 6;
    static constexpr bool VERT = true;
    static inline bool large = false;
    static constexpr float EFFECT_TIME = 0.4f;
    static const vuz::Color zerelColor;
    // Extra debug lines.
    static inline bool VERBOSE = false;

    // Whether the current tile art ("saTiles") is on, as the game object says.
    static bool isSA_TILES();
    // Sets the metrics for the art in use and the size, and reloads the floor's and lava's art.
    static void resize(bool large);
    // The colour of an overlay state (none for NONE).
    static std::optional<vuz::Color> colorOf(TargetingState state);

    Tile(int32_t r, int32_t s);
    ~Tile() override;
    // Makes the three sprites (they need the tile art, so not in the constructor).
    void constructed() override;

    // Coordinates
    const int32_t r, s, u, v, w;
    int32_t getIndex() const { return r * 100 + s; }
    bool equals(const Tile *other) const { return other && other->r == r && other->s == s; }
    bool equals(const vuz::Object *other) const override { return equals(dynamic_cast<const Tile *>(other)); }
    int32_t hashCode() const override { return getIndex(); }
    int compareTo(const Tile &other) const {
        return r != other.r ? (r < other.r ? -1 : 1) : (s < other.s ? -1 : s > other.s);
    }
    std::string toString() const override;

    // Neighbours and geometry
    bool isNeighbour(const Tile *tile) const;
    vuz::Ref<Tile> getTileInDir(Dir dir) const { return getTileInDir(static_cast<int32_t>(dir)); }
    // Null where the neighbour is off the grid or has no ground; "dir out of range: " outside 0..5.
    vuz::Ref<Tile> getTileInDir(int32_t dir) const;
    int32_t getDirOfTile(const Tile *tile) { return getDirOfTile(tile, true); }
    // One random draw when the tile lies on a diagonal and randomiseDiagonal is set.
    int32_t getDirOfTile(const Tile *tile, bool randomiseDiagonal);
    int32_t getDirOfTileRoundedDown(const Tile *tile);
    static int32_t roundAngleToDir(float degrees);
    // Degrees clockwise from straight up, between the terrain sprites; -1 without them.
    float getAngleToTile(const Tile *tile) const;
    bool isDiagonal(const Tile *tile) const;
    bool isCoaxial(const Tile *tile) const;
    vuz::Ref<Tile> getTileInDirAndDist(int32_t dir, int32_t dist);
    float calcX() const;
    float calcY() const;
    float getX() const { return x; }
    float getY() const { return y; }
    int32_t getRange(const Tile *tile) const;
    int32_t getH(const Tile *tile) const { return getRange(tile); }
    float getSlope(const Tile *tile) const;
    const std::vector<vuz::Ref<Tile>> &getNeighbours() const { return neighbourList; }

    // State
    void set(int32_t, int32_t);
    // Lays the tile out for the current metrics: re-dresses its terrain, moves its entities and sprites.
    void resize();
    void reset();
    void setEffect(DamageType type) { setEffect(type, 0); }
    void setEffect(DamageType type, float delay);
    bool hasEffect() const { return effectTime > 0.01f; }
    void setVisibility(bool visible);
    bool isVisible() const { return visible; }
    bool isExplored() const { return explored; }
    void render(vuz::Batch &batch, float delta);
    void renderOverlay(vuz::Batch &batch, float alpha);
    // Opens the inspection menu of the blocker, the top entity or the tile itself.
    void inspect();
    char getChar();
    vuz::Ref<Entity> getTop() const;
    vuz::Ref<Entity> getCoveredEntity() const;
    bool isBlocked() const { return blocker != nullptr; }
    bool hasMonster() const;
    bool hasSpear() const;
    bool hasAltar() const;
    bool hasNonBlockingEntity() const { return !blocker && !entities.empty(); }
    const vuz::Ref<Entity> &getBlocker() const { return blocker; }
    bool hasExit() const { return hasExit_; }
    const vuz::Ref<Entity> &getExit() const { return exit; }
    bool isTransparent() const;
    bool isWalkable() const;
    bool isFlyable() const;
    Terrain &getTerrain() const { return *t; }
    bool hasNullTerrain() const;
    void setTerrain(Terrain &terrain);
    void setTargeting(TargetingState state);

    // Entities
    void setFG();
    bool removeEntity(const vuz::Ref<Entity> &entity) override;
    bool isLivable(const vuz::Ref<Entity> &) const { return isWalkable(); }
    bool isPathableBy(const Locomotion *locomotion) const;
    // False on ground that cannot be flown over, and for a second blocker.
    bool isAddable(const vuz::Ref<Entity> &entity) const;
    bool addEntity(const vuz::Ref<Entity> &entity) override;
    const std::vector<vuz::Ref<Entity>> &getEntities() const { return entities; }
    Tile *getTile() override { return this; }
    const vuz::Ref<Entity> &getFG() const { return fg; }

    // Path finding
    bool isMarked() const { return mark > 0; }
    void setMarked(bool marked) { mark = marked ? 1 : 0; }
    void setMark(int32_t value) { mark = value; }
    int32_t getF() const { return f; }
    void setF(int32_t value) { f = value; }
    int32_t getG() const { return g; }
    void setG(int32_t value) { g = value; }
    void setParent(Tile *tile) { parent = tile; }
    Tile *getParent() const { return parent; }
    int32_t getDijDist(bool fly) const { return fly ? dijFlyDist : dijWalkDist; }
    // 0 without a locomotion; otherwise the fly layer for fliers and the walk layer for walkers.
    int32_t getDijDist(const Entity &entity) const;
    void setDijDist(int32_t dist, bool fly) { (fly ? dijFlyDist : dijWalkDist) = dist; }
    void setDijPrev(Tile *tile, bool fly) { (fly ? dijFlyPrev : dijWalkPrev) = tile; }
    Tile *getDijPrev(bool fly) const { return fly ? dijFlyPrev : dijWalkPrev; }
    bool sharesIslandWithMonster() const { return dijFlyDist < 999; }

    // Inspectable: the terrain's texts and the terrain's picture.
    std::string getName() override;
    std::string getInfo() override;
    std::optional<std::string> getDetail() override { return std::nullopt; }
    vuz::Ref<vuz::Drawable> getDrawable() override;
    std::string getDebug() const { return ""; }

    Terrain *t;
    bool explored = false, visible = false;
    float x = 0, y = 0;
    vuz::Ref<TileSprite> bg_base, bg_char, overlay;
    vuz::Color effectColor, targetingColor;
    std::vector<vuz::Ref<Entity>> entities;
    vuz::Ref<Entity> blocker;
    vuz::Ref<Entity> fg;
    bool hasExit_ = false;
    vuz::Ref<Entity> exit;
    float effectTime = 0;
    int32_t mark = 0;
    int32_t playerRange = 0;
    bool noPass = false;
    int32_t dijWalkDist = 0, dijFlyDist = 0;
    Tile *dijWalkPrev = nullptr, *dijFlyPrev = nullptr;
    TargetingState targetingState = TargetingState::NONE;
    int32_t f = 0, g = 0, h = 0;
    Tile *parent = nullptr;
    // Indexed by direction; null off the grid. Cleared by the level when it ends.
    std::array<vuz::Ref<Tile>, 6> neighbours;
    std::vector<vuz::Ref<Tile>> neighbourList;

private:
    void placeSprites();
};

} // namespace zerel
