/*
 * Carries a use from the chosen tile to its results: the entry points set user, use() works out
 * the area and lets doUse() act on the tiles, and the visual side calls drawEffect() and
 * doOnHitEffect(), at once or when a tween gets there. Scoring sums over the entities found by the
 * same area functions. The shared state is user, which must be set before an area or a score means
 * anything, and remainingCooldown, which use() fills, stepCooldown() counts down and isUsable()
 * tests.
 */
#include "engine/ability/Ability.h"

#include "engine/HUD/Resource.h"
#include "engine/PathFinder.h"
#include "engine/ability/Effect.h"
#include "engine/common/L.h"
#include "engine/common/T.h"
#include "engine/entity/Entity.h"
#include "engine/entity/Item.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {

using vuz::Ref;

namespace {
// Gives a plain tile pointer a share in its ownership, and null for null. The tile must already be
// held by a Ref, as shared_from_this() needs one.
Ref<Tile> refOf(Tile *tile) {
    return tile ? std::static_pointer_cast<Tile>(tile->shared_from_this()) : nullptr;
}
Player *playerOf(World *world) {
    return world ? world->player.get() : nullptr;
}
} // namespace

// Out of line, so that the many files holding abilities do not each compile the members' destruction.
Ability::~Ability() = default;

// A null owner fails the cast and leaves both item and user null. init() is not called here,
// because a virtual call from a base constructor would not reach the subclass; the flag leaves it
// to constructed().
Ability::Ability(Entity *owner) : initOnConstruction_(true) {
    if (auto *carried = dynamic_cast<Item *>(owner))
        item = carried;
    else
        user = owner;
}

// The default constructor leaves the flag false, so such an ability gets no init() from here.
void Ability::constructed() {
    if (initOnConstruction_) init();
}

// Falls back to the user's present tile, so user must be set whenever getNewLocation() returns
// none.
Tile *Ability::getExpectedLocation(Tile *target) {
    Tile *next = getNewLocation(target);
    return next ? next : user->getTile();
}

bool Ability::useOnTile(Entity *by, Tile *target) {
    user = by;
    return use(target);
}

// Aims at the tile of by, or at its owner's tile when by stands on none. With neither, the use is
// logged and refused before user is changed.
bool Ability::useSelfTargeting(Entity *by) {
    if (!isSelfTargeting()) throw vuz::StateException("no target set for ability: " + toString());
    Tile *at = by->hasTile() ? by->tile : (by->getOwner() ? by->getOwner()->getTile() : nullptr);
    if (!at) {
        L::error(this, by->toString() + " trying to use self targeting ability but has no tile");
        return false;
    }
    return useOnTile(by, at);
}

// user is overwritten even when there is no player, so an earlier user does not linger. An ability
// that needs a target is not used yet: it is only handed to the player for targeting.
void Ability::useByPlayer() {
    Player *player = playerOf(world);
    user = player;
    if (!player) return;
    if (isSelfTargeting())
        use(player->getTile());
    else
        player->setTargeting(this);
}

// The listener holds a Ref so that the ability outlives the tween, but target is a plain pointer
// and must still exist at the blow. drawEffect() works out the area at that moment, from wherever
// the user then stands.
void Ability::bump(Tile *target) {
    Ref<Ability> me = self();
    user->tweenBetweenTiles(user->getTile(), target, Tween::TweenType::BUMP, [me, target](Entity &) {
        me->drawEffect(target);
        me->doOnHitEffect(target);
    });
}

void Ability::bump(Tile *target, const TileList &tiles) {
    Ref<Ability> me = self();
    // Plain pointers: the user keeps its listener, and tiles hold their entities.
    std::vector<Tile *> hit;
    for (auto &tile : tiles)
        hit.push_back(tile.get());
    user->tweenBetweenTiles(user->getTile(), target, Tween::TweenType::BUMP, [me, hit](Entity &) {
        // The Refs are made only for the length of this call, so the stored listener owns no
        // tiles.
        TileList marked;
        for (Tile *tile : hit)
            marked.push_back(std::static_pointer_cast<Tile>(tile->shared_from_this()));
        me->drawEffectOnTiles(marked);
        for (Tile *tile : hit)
            me->doOnHitEffect(tile);
    });
}

// An OLD ability counts as self-targeting while maxRange is 0, which is the default; giving it a
// maxRange of 1 makes it need a target.
bool Ability::isSelfTargeting() const {
    return targetingType == TargetingType::SELF || (targetingType == TargetingType::OLD && maxRange == 0);
}

bool Ability::isUsable() {
    if (remainingCooldown >= 1) return false;
    if (item && item->resource) return item->resource->isAvaliable(resourceCost);
    return true;
}

bool Ability::doUse(Tile *target) {
    bool any = false;
    // The call stands before the "|| any": the other way round, the first true would short-circuit
    // the rest and leave later tiles without their effect.
    for (auto &tile : getAffectedTiles(target))
        any = doUseOnTile(tile.get()) || any;
    return any;
}

// The base ignores the projectile; a subclass that needs the arriving entity overrides this form.
void Ability::doOnHitEffect(Entity *, Tile *target) {
    doOnHitEffect(target);
}

void Ability::doOnHitEffect(Tile *) {
    if (onHitSFXString) MM::INSTANCE().playSound(*onHitSFXString);
}

void Ability::drawEffect(Tile *target) {
    if (damageType == DamageType::NONE) return;
    for (auto &tile : getAffectedTiles(target))
        tile->setEffect(damageType);
}

// Marks the tiles as given, without asking for the area again, so use() can draw the area as it
// was before doUse().
void Ability::drawEffectOnTiles(const TileList &tiles) {
    if (damageType == DamageType::NONE) return;
    for (auto &tile : tiles)
        tile->setEffect(damageType);
}

// Targeting and areas

Ability::TileList Ability::getTargetableTiles() {
    if (!user) return {};
    return getTargetableTiles(user->getTile(), false);
}

Ability::TileList Ability::getTilesInRange() {
    if (!user) return {};
    return getTargetableTiles(user->getTile(), true);
}

Ability::TileList Ability::getTargetableTiles(Tile *origin, bool ignoreObstacles) {
    TileList out;
    Ref<Tile> from = refOf(origin);
    PathFinder &finder = PathFinder::INSTANCE();
    // With no limiter the tiles pass unchanged; otherwise each is kept only if the limiter can
    // path over it. The OLD, SELF and MELEE cases do not go through this.
    auto filtered = [&](const TileList &tiles) {
        Ref<Entity> limiter = getTargetingEntity();
        if (!limiter) {
            out.insert(out.end(), tiles.begin(), tiles.end());
            return;
        }
        for (auto &tile : tiles)
            T::addToListIfPathableBy(out, tile, limiter);
    };
    switch (targetingType) {
    case TargetingType::OLD:
        if (dirTargeting) {
            for (int32_t dir = 0; dir < 6; dir++) {
                TileList beam = finder.getBeam(from, dir, minRange, maxRange, wallTargeting, !losTargeting, nullptr);
                out.insert(out.end(), beam.begin(), beam.end());
            }
        } else {
            for (auto &tile : Level::sortedTileList()) {
                int32_t range = tile->getRange(origin);
                // Both range ends are included: 2 to 3 accepts distances 2 and 3. Tiles with null
                // terrain are refused whatever the flags say.
                if ((blockedTargeting || !tile->isBlocked()) && !tile->hasNullTerrain() &&
                    (liquidTargeting || tile->isWalkable()) && minRange <= range && range <= maxRange)
                    out.push_back(tile);
            }
        }
        break;
    case TargetingType::SELF:
        out.push_back(from);
        break;
    case TargetingType::MELEE:
        out = origin->getNeighbours();
        break;
    case TargetingType::DIR:
    case TargetingType::AXIS:
        for (int32_t dir = 0; dir < 6; dir++)
            filtered(finder.getBeam(from, dir, minRange, maxRange, passesWalls || ignoreObstacles,
                                    passesBlockers || ignoreObstacles, user));
        break;
    case TargetingType::LOS:
        filtered(T::getTilesInsideRange(from, minRange, maxRange));
        break;
    case TargetingType::PASSIVE:
        L::error(this, "passive abilities should never call getTargetableTiles");
        break;
    }
    return out;
}

Ability::TileList Ability::getAffectedTiles(Tile *target) {
    if (!user) return {};
    return getAffectedTilesFromTile(user->getTile(), target);
}

Ability::TileList Ability::getAffectedTilesFromTile(Tile *origin, Tile *target) {
    bool self = isSelfTargeting();
    if (!self && !target) {
        L::error(this, "getAffectedTiles called with invalid target");
        return {};
    }
    // A self-targeting use is centred on origin and ignores target, which may then be null.
    Ref<Tile> centre = refOf(self ? origin : target);
    Ref<Tile> from = refOf(origin);
    PathFinder &finder = PathFinder::INSTANCE();
    TileList out;
    auto append = [&out](const Ref<Tile> &tile) {
        if (tile) out.push_back(tile);
    };
    switch (aoeType) {
    case AOEType::NONE:
        out.push_back(centre);
        break;
    case AOEType::RING:
        out = aoeRange == 1 ? centre->getNeighbours() : finder.getRing(centre, aoeRange);
        break;
    case AOEType::CIRCLE: {
        out.push_back(centre);
        auto &around = centre->getNeighbours();
        out.insert(out.end(), around.begin(), around.end());
        // Distances 0 and 1 are already in, so the rings start at 2; an aoeRange of 0 or 1 gives
        // the same area.
        for (int32_t r = 2; r <= aoeRange; r++) {
            TileList ring = finder.getRing(centre, r);
            out.insert(out.end(), ring.begin(), ring.end());
        }
        break;
    }
    case AOEType::RAY_FROM_USER: {
        int32_t d = origin->getDirOfTile(centre.get());
        // The ray runs aoeRange tiles in the target's direction, however near the target is;
        // USER_TO_TARGET below stops at the target's distance instead.
        out = finder.getBeam(from, d, 1, aoeRange, false, !losTargeting, nullptr);
        break;
    }
    case AOEType::USER_TO_TARGET: {
        int32_t d = origin->getDirOfTile(centre.get());
        TileList beam = finder.getBeam(from, d, 1, centre->getRange(origin), false, !losTargeting, nullptr);
        out.insert(out.end(), beam.begin(), beam.end());
        break;
    }
    case AOEType::CONE_120: {
        int32_t d = origin->getDirOfTile(centre.get());
        // The directions on either side of d, wrapping round six: d = 0 gives dl = 5 and dr = 1.
        // Adding 5 rather than subtracting 1 keeps the remainder from going negative.
        int32_t dl = (d + 5) % 6, dr = (d + 1) % 6;
        // With the target next to origin, these five tiles form the far row and the three below
        // the near one. An aoeRange of 2 gives up to eight tiles, 1 gives up to three and 0 none;
        // append() drops those off the board.
        if (aoeRange > 1) {
            append(origin->getTileInDirAndDist(dr, 2));
            append(origin->getTileInDirAndDist(d, 2));
            append(origin->getTileInDirAndDist(dl, 2));
            append(centre->getTileInDir(dr));
            append(centre->getTileInDir(dl));
        }
        if (aoeRange >= 1) {
            append(centre);
            append(origin->getTileInDir(dr));
            append(origin->getTileInDir(dl));
        }
        break;
    }
    }
    return out;
}

// Scoring

float Ability::getScore(Tile *target) {
    // With the default weights, two enemies and one ally give -1 + 5 + 5 - 6 = 3, while an empty
    // area stays at -1 and so is not a positive score.
    float score = baseUseScore;
    for (auto &entity : getAffectedEntities(target))
        score += getScoreForEntity(*entity);
    return score;
}

float Ability::getScoreForEntity(const Entity &entity) {
    if (!user) return 0;
    // Equality is tested first, so two entities of alignment 0 count as allies. Alignments neither
    // equal nor opposite, such as 1 and 2, score 0.
    if (user->alignment == entity.alignment) return useOnAllyScore;
    if (user->alignment == -entity.alignment) return useOnEnemyScore;
    return 0;
}

std::vector<Ref<Entity>> Ability::getAffectedEntities(Tile *target) {
    std::vector<Ref<Entity>> out;
    for (auto &tile : getAffectedTiles(target)) {
        auto &standing = tile->getEntities();
        out.insert(out.end(), standing.begin(), standing.end());
    }
    return out;
}

void Ability::stepCooldown() {
    if (remainingCooldown <= 0) return;
    remainingCooldown--;
    if (remainingCooldown == 0 && changesUserGraphic)
        if (auto *demon = dynamic_cast<Monster *>(user)) demon->setGraphicCooldown(false);
}

// The pipeline

bool Ability::use(Tile *target) {
    if (!user || !target) {
        L::error(this, "both user and target must be set");
        return false;
    }
    if (!isUsable()) {
        L::debug(this, "not avaliable");
        return false;
    }
    // One effect object serves every use: queuing it again before it started would drop the first use.
    if (effect && effect->isQueuedAndWaiting())
        throw vuz::StateException("effect of " + toString() + " is already queued");
    // Taken before doUse(), which may move the user: the tween and the immediate drawing still
    // need the old tile and area.
    Tile *start = user->getTile();
    TileList area = getAffectedTiles(target);
    // A false here ends the use with no visual side, cool-down, turn or payment.
    if (!doUse(target)) return false;
    Player *player = playerOf(world);
    bool byPlayer = player && user == player;
    if (effect) {
        // init() puts the effect in the world's queue. The player's starts at once; another user's
        // is left waiting there.
        effect->init(this, start, target);
        if (byPlayer) effect->start();
    } else {
        if (onStartSFXString) MM::INSTANCE().playSound(*onStartSFXString);
        if (Ref<Entity> projectile = getProjectile(target)) {
            Ref<Ability> me = self();
            projectile->tweenBetweenTiles(start, target, bulletTweenType, [me, target](Entity &arrived) {
                me->drawEffect(target);
                me->doOnHitEffect(&arrived, target);
            });
        } else if (immediateEffect) {
            drawEffectOnTiles(area);
            doOnHitEffect(target);
        }
    }
    // A maxCooldown of 1 has no effect. With 3, the ability is usable again after three calls of
    // stepCooldown().
    if (maxCooldown >= 2) {
        remainingCooldown = maxCooldown;
        if (changesUserGraphic)
            if (auto *demon = dynamic_cast<Monster *>(user)) demon->setGraphicCooldown(true);
    }
    // The turn and the payment concern the player alone; other users are not charged here.
    if (byPlayer) {
        if (takesTurn) player->setTurnTaken();
        if (targetingType == TargetingType::PASSIVE && item) item->flashHudSlot();
        if (item && item->resource && paysResourceCost()) item->resource->use(resourceCost);
    }
    return true;
}

} // namespace zerel
