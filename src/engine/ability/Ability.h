#pragma once
// The base of every action an entity takes on the board: its targeting (which tiles may be chosen from the
// user's tile), its area (which tiles a target affects), range, cool-down and resource cost, the weights the
// minds score a use by, and the one pipeline every use runs through: check, area, the subclass's effect on
// the tiles, then the visual side (a queued Effect, a projectile, an immediate hit or nothing), cool-down, the
// player's turn bookkeeping and the payment. Subclasses set fields in their constructor or in init() (not
// both: init runs once the object is fully built) and override the hooks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ability/DamageType.h"
#include "engine/entity/Tween.h"
#include "vuz/utils/Object.h"

namespace zerel {

class Effect;
class Entity;
class Item;
class Tile;
class World;

class Ability : public vuz::Object {
public:
    using TileList = std::vector<vuz::Ref<Tile>>;
    enum class TargetingType { OLD, SELF, PASSIVE, MELEE, DIR, AXIS, LOS };
    enum class AOEType { NONE, RING, CIRCLE, USER_TO_TARGET, RAY_FROM_USER, CONE_120 };

    // The running world (to find the player); set by the world's constructor.
    static inline World *world = nullptr;
    static inline bool VERBOSE = false;

    // Construction: an Item owner becomes item (the user is then given at each use), any other the user.
    Ability() = default;
    ~Ability() override;
    explicit Ability(Entity *owner);

    // Hooks
    virtual void init() {}
    virtual vuz::Ref<Entity> getProjectile(Tile *) { return nullptr; }
    // An entity whose ability to stand on a tile limits DIR, AXIS and LOS targeting.
    virtual vuz::Ref<Entity> getTargetingEntity() { return nullptr; }
    virtual Tile *getExpectedLocation(Tile *target);
    // Where the user moves by this use; none when it stays.
    virtual Tile *getNewLocation(Tile *) { return nullptr; }
    virtual bool useOnTile(Entity *user, Tile *target);
    // A state error "no target set for ability: " for an ability that is not self-targeting.
    virtual bool useSelfTargeting(Entity *user);
    virtual void useByPlayer();
    // The ability's Effect starts.
    virtual void start(const TileList &) {}
    // The user's blow: at its half-way point the target is marked and hit.
    virtual void bump(Tile *target);
    virtual void bump(Tile *target, const TileList &tiles);
    virtual bool isSelfTargeting() const;
    virtual bool isUsable();
    // Base: doUseOnTile on every affected tile, true when any returned true.
    virtual bool doUse(Tile *target);
    virtual bool doUseOnTile(Tile *) { return false; }
    virtual void doOnHitEffect(Entity *projectile, Tile *target);
    virtual void doOnHitEffect(Tile *target);
    virtual void drawEffect(Tile *target);
    virtual void drawEffectOnTiles(const TileList &tiles);

    // Targeting and areas
    virtual TileList getTargetableTiles();
    // From the user's tile, lines ignoring walls and entities: a monster's reach.
    virtual TileList getTilesInRange();
    TileList getTargetableTiles(Tile *origin) { return getTargetableTiles(origin, false); }
    virtual TileList getTargetableTiles(Tile *origin, bool ignoreObstacles);
    virtual TileList getAffectedTiles(Tile *target);
    virtual TileList getAffectedTilesFromTile(Tile *origin, Tile *target);

    // Scoring
    virtual float getScore(Tile *target);
    virtual bool hasPositiveScore(Tile *target) { return getScore(target) > 0.001f; }
    virtual float getScoreForEntity(const Entity &entity);
    virtual std::vector<vuz::Ref<Entity>> getAffectedEntities(Tile *target);
    virtual void stepCooldown();
    // A leap that strikes a monster on its landing tile: the player's selection previews no move passives for
    // such a target, and after a use that struck, the warrior's landing tile is interacted with (its move
    // passives do not run). Neither in the base.
    virtual bool strikesOnLanding(Tile *) { return false; }
    virtual bool didStrikeOnLanding() { return false; }

    // The use pipeline.
    bool use(Tile *target);

    // Fields
    Entity *user = nullptr;
    Item *item = nullptr;
    DamageType damageType = DamageType::SLASH;
    vuz::Ref<Effect> effect;
    bool requiresConfirmation = true;
    bool changesUserGraphic = false;
    std::optional<std::string> onStartSFXString;
    std::optional<std::string> onHitSFXString;
    bool dirTargeting = false;
    bool losTargeting = false;
    bool wallTargeting = true;
    bool liquidTargeting = true;
    bool blockedTargeting = true;
    TargetingType targetingType = TargetingType::OLD;
    bool passesBlockers = false;
    bool passesWalls = false;
    int32_t minRange = 0;
    int32_t maxRange = 0;
    bool immediateEffect = false;
    int32_t aoeRange = 0;
    AOEType aoeType = AOEType::NONE;
    int32_t resourceCost = 0;
    bool takesTurn = true;
    int32_t maxCooldown = 0;
    int32_t remainingCooldown = 0;
    float useOnEnemyScore = 5.0f;
    float useOnAllyScore = -6.0f;
    float baseUseScore = -1.0f;
    int32_t force = 1;
    std::optional<std::string> key;
    Tween::TweenType bulletTweenType = Tween::TweenType::SHOOT;

protected:
    void constructed() override;
    // Whether a player's use pays the item's resource cost (the lunge never does).
    virtual bool paysResourceCost() { return true; }

private:
    vuz::Ref<Ability> self() { return std::static_pointer_cast<Ability>(shared_from_this()); }
    bool initOnConstruction_ = false;
};

} // namespace zerel
