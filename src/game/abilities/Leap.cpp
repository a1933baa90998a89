/*
 * Carries out a jump in two phases. doUse checks the landing, takes a struck monster off its tile
 * and starts an arc tween; the LandingListener applies damage, knocks, stuns and the descent flag
 * when the tween calls it back. The upgrade flags choose the extra effects, and stunning is read
 * at landing time, not at take-off.
 */
#include "game/abilities/Leap.h"

#include "engine/HUD/Resource.h"
#include "engine/common/T.h"
#include "engine/entity/Item.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "game/mode/DescentTurnFlags.h"

namespace zerel {

using vuz::Ref;

namespace {
// Null without a world or without a player, so callers test the result.
Player *leapPlayer() {
    World *world = World::getInstance();
    return world ? world->player.get() : nullptr;
}
} // namespace

Leap::Leap(Item *boots) : Ability(boots) {
    onStartSFXString = "leap";
    targetingType = TargetingType::LOS;
    maxRange = 2;
    minRange = 2;
    key = KEY;
    resourceCost = 50;
    damageType = DamageType::NONE;
}

void Leap::upgradeStunning() {
    stunning = true;
    damageType = DamageType::BASH;
    aoeRange = 1;
}

bool Leap::isUsable() {
    Player *player = leapPlayer();
    if (player && player->didSwiftLeapLastTurn) return false;
    return Ability::isUsable();
}

Ref<Entity> Leap::getTargetingEntity() {
    return user ? user->self() : nullptr;
}

bool Leap::strikesOnLanding(Tile *target) {
    return striking && target->hasMonster();
}

bool Leap::isTargetableWithStriking(Tile *tile) {
    if (!tile->isLivable(getTargetingEntity())) return false;
    return !tile->isBlocked() || tile->hasMonster();
}

Ability::TileList Leap::getTargetableTiles(Tile *origin, bool ignoreObstacles) {
    if (!striking) return Ability::getTargetableTiles(origin, ignoreObstacles);
    // With striking, the whole range is searched and ignoreObstacles plays no part.
    TileList out;
    auto from = std::static_pointer_cast<Tile>(origin->shared_from_this());
    for (auto &tile : T::getTilesInsideRange(from, minRange, maxRange))
        if (isTargetableWithStriking(tile.get())) out.push_back(tile);
    return out;
}

// Lists only neighbours of the landing tile, not the tile itself; a leap without upgrades yields
// an empty list.
Ability::TileList Leap::getAffectedTiles(Tile *target) {
    TileList out;
    auto &around = target->getNeighbours();
    if (stunning) out.insert(out.end(), around.begin(), around.end());
    if (striking && target->hasMonster()) out.insert(out.end(), around.begin(), around.end());
    return out;
}

bool Leap::doUse(Tile *target) {
    Ref<Entity> crushed;
    // Cleared on each use, so a refused leap does not keep the previous one's result.
    didStrike = false;
    if (striking && target->hasMonster()) {
        // With the monster gone only the ground can refuse the warrior; a leap that cannot land must not take
        // the monster off the board.
        if (!target->isFlyable()) return false;
        crushed = target->getBlocker();
        // Takes the monster off the tile before the user is moved there; the local reference keeps
        // it alive.
        crushed->setOwner(nullptr);
        // It stays drawn, and animated, until the warrior lands on it.
        crushed->graphic->forceRunning = true;
        didStrike = true;
    }
    auto self = std::static_pointer_cast<Leap>(shared_from_this());
    // The listener shares ownership of the ability and the monster, so both last until the
    // landing, after doUse has returned.
    auto listener = std::make_shared<LandingListener>(self, crushed, target);
    bool placed = user->setAndTweenToTile(target, Tween::TweenType::ARC,
                                          [listener](Entity &landed) { listener->handle(landed); });
    if (!placed) return false;
    // Reached only after a successful placement, so a refused leap grants no bonus turn.
    if (swiftness) {
        if (Player *player = leapPlayer()) {
            player->bonusTurn = true;
            player->didSwiftLeapThisTurn = true;
        }
    }
    return true;
}

void Leap::LandingListener::handle(Entity &) {
    Entity *by = leap->user;
    std::vector<Ref<Tile>> around = target->getNeighbours();
    if (crushed) {
        crushed->hit(DamageType::RAW, 1, false, by);
        MM::INSTANCE().playSound("bash");
        target->setEffect(DamageType::RAW);
        // One flag for all the neighbours: three adjacent monsters still earn 10 energy once, not
        // 30.
        bool nextToMonster = false;
        for (auto &tile : around) {
            if (Ref<Entity> knocked = tile->getBlocker()) {
                if (dynamic_cast<Monster *>(knocked.get())) nextToMonster = true;
                knocked->knockAwayfrom(by, target, 1);
            }
            tile->setEffect(DamageType::BASH);
        }
        Player *player = leapPlayer();
        if (nextToMonster && player && player->energy) player->energy->inc(10);
        // Releases the monster and keeps a repeated call from striking it again.
        crushed = nullptr;
    }
    if (leap->stunning) {
        for (auto &tile : around) {
            // Blockers are looked up afresh after the knocks, so an entity already moved off these
            // tiles is not stunned.
            if (Ref<Entity> stunned = tile->getBlocker()) stunned->stun();
            tile->setEffect(DamageType::BASH);
        }
    }
    if (DescentTurnFlags *descent = DescentTurnFlags::current()) descent->playerLeapedThisTurn = true;
}

} // namespace zerel
