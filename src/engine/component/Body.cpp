/*
 * Works out what a knock does to a body: it moves on, shoves the body in its way, slides aside, is
 * crushed or falls. knockAwayfrom takes the steps one at a time through knockInDir, which calls
 * itself on a blocking body and then tries its own step again. knockTo makes the move, and the end
 * of the tween runs the checks for falling. mergingTweens and forcedFlying carry the state of a
 * multi-tile knock between these methods.
 */
#include "engine/component/Body.h"

#include "engine/Mode.h"
#include "engine/common/L.h"
#include "engine/component/Locomotion.h"
#include "engine/entity/AnimatedEffect.h"
#include "engine/entity/Entity.h"
#include "engine/entity/Monster.h"
#include "engine/managers/MM.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"

namespace zerel {

namespace {
// Null without a world or without a mode, so callers test the result before reporting to it.
Mode *modeOrNull() {
    World *world = World::getInstance();
    return world ? world->mode.get() : nullptr;
}
bool isMonster(const Entity *entity) {
    return dynamic_cast<const Monster *>(entity) != nullptr;
}
} // namespace

void Body::checkFlying() {
    // The tile is looked at last, so a flyer or a body in mid-knock is let off without needing
    // one.
    if ((owner->locomotion && owner->locomotion->canFly()) || forcedFlying || owner->getTile()->isWalkable()) return;
    L::debug(this, toString() + " stopped flying in a non-walkable tile");
    fallInLava();
}

void Body::fallInLava() {
    MM::INSTANCE().playSound("fall");
    Tile *tile = owner->getTile();
    if (Tile::isSA_TILES())
        vuz::make<AnimatedEffect::FallEffect>(*tile);
    else
        tile->setEffect(DamageType::FIRE);
    // A monster that falls is reported as incinerated, not as crushed.
    if (Mode *mode = modeOrNull(); mode && isMonster(owner)) mode->onMonsterIncinerated();
    owner->setDead();
    owner->hide();
}

void HumanBody::knockAwayfrom(Tile *from, int32_t distance) {
    if (distance <= 0) return;
    Tile *start = owner->getTile();
    int32_t dir = from->getDirOfTile(start);
    Tile *last = start;
    if (distance > 1) mergingTweens = true;
    for (int32_t i = 0; i < distance; i++) {
        // Cleared on the last step only: a distance of 3 gives true, true, false, so the body can
        // fall where the knock ends.
        forcedFlying = i < distance - 1;
        if (knockInDir(dir, false)) last = owner->getTile();
    }
    if (mergingTweens) {
        // No tween when the body ended where it began. The callback holds a bare pointer to this
        // body, which must still exist when the tween completes.
        if (last != start)
            owner->tweenBetweenTiles(start, last, Tween::TweenType::LINEAR,
                                     [this](Entity &) { tweenCompleteChecks(); });
        mergingTweens = false;
    }
}

bool HumanBody::knockInDir(int32_t dir, bool pushed) {
    return knockInDir(dir, pushed, 0);
}

bool HumanBody::knockInDir(int32_t dir, bool pushed, int32_t depth) {
    Tile *here = owner->getTile();
    // A body already over a pit gets no further step unless canKnockOverPits is set. Knocked 2
    // tiles with a pit on the first, it stops there and the checks after the tween decide whether
    // it falls.
    if (!canKnockOverPits && !here->isWalkable()) {
        if (pushed) {
            fallInLava();
            L::debugTagged("Entity", owner->toString() + " combo knocked into zerel");
        }
        return false;
    }
    owner->interrupt();
    vuz::Ref<Tile> next = here->getTileInDir(dir);
    if (!next || !next->isFlyable()) {
        if (pushed) return knockAside(dir, depth);
        // Nowhere to go and nobody shoving: a monster takes 1 damage from its attacker and the
        // mode is told of a crush.
        if (isMonster(owner)) {
            owner->damage(1, owner->getAttacker());
            crushOccured(owner);
        }
        return false;
    }
    vuz::Ref<Entity> blocker = next->getBlocker();
    if (!blocker || !blocker->body) {
        knockTo(next.get());
        return true;
    }
    blocker->interrupt();
    // The blocker inherits the attacker, so harm further down the chain is credited to whoever
    // began it.
    blocker->setAttacker(owner->getAttacker(), false);
    if (Mode *mode = modeOrNull()) mode->onComboKnock();
    // A chain of shoves stops once it has passed on too many bodies; the step then fails.
    if (depth >= MAX_CHAIN) return false;
    auto shove = [&] {
        auto *human = dynamic_cast<HumanBody *>(blocker->body.get());
        // A HumanBody takes the private overload to carry the count on; the public one would start
        // again from 0 and the chain limit would not hold.
        return human ? human->knockInDir(dir, true, depth + 1) : blocker->body->knockInDir(dir, true);
    };
    if (pushed) {
        // A shoved body tries to slide aside first, and only when it cannot does it shove the next
        // one.
        if (knockAside(dir, depth)) return true;
        shove();
        // Moves in when the shove freed the tile; otherwise the retry crushes the blocker.
        knockInDir(dir, false, depth);
        // True even when the retry failed: the shover looks at the tile again before it moves in.
        return true;
    }
    if (!shove()) {
        L::debugTagged("Entity", blocker->body->toString() + " was crushed by " + toString());
        blocker->crush(owner->getAttacker());
        crushOccured(blocker.get());
    }
    // Retried only when the blocker has left the tile: a crushed body that stays on it (the warrior) still
    // blocks, and knocking into it again would never end.
    if (next->getBlocker() == blocker) return false;
    knockInDir(dir, false, depth);
    return true;
}

bool HumanBody::knockAside(int32_t dir) {
    return knockAside(dir, 0);
}

bool HumanBody::knockAside(int32_t dir, int32_t) {
    Tile *here = owner->getTile();
    // Adding 5 steps back by one without going negative: direction 0 has 5 on its left and 1 on
    // its right.
    vuz::Ref<Tile> left = here->getTileInDir((dir + 5) % 6), right = here->getTileInDir((dir + 1) % 6);
    bool leftOpen = left && left->isFlyable(), rightOpen = right && right->isFlyable();
    if (leftOpen && rightOpen) {
        // The second side is tried only when the move to the first is refused.
        if (vuz::MathUtils::randomBoolean()) return knockTo(left.get()) || knockTo(right.get());
        return knockTo(right.get()) || knockTo(left.get());
    }
    if (leftOpen) return knockTo(left.get());
    if (rightOpen) return knockTo(right.get());
    return false;
}

bool HumanBody::knockTo(Tile *tile) {
    bool moved;
    // In a merged knock the tile changes without a tween, because knockAwayfrom shows the whole
    // way at its end.
    if (mergingTweens)
        moved = owner->setTile(tile);
    else
        moved = owner->setAndTweenToTile(tile, Tween::TweenType::LINEAR, [this](Entity &) { tweenCompleteChecks(); });
    owner->interrupt();
    return moved;
}

void HumanBody::crushOccured(Entity *entity) {
    if (!isMonster(entity)) return;
    if (Mode *mode = modeOrNull()) mode->onMonsterCrushed();
}

void HumanBody::tweenCompleteChecks() {
    checkFlying();
    // Read after checkFlying, which may itself have killed the owner. A body that fell is over a
    // non-walkable tile, so this effect is for one that died on floor.
    if (owner->isDead() && owner->hasTile() && owner->getTile()->isWalkable())
        owner->getTile()->setEffect(DamageType::RAW);
}

// Blocks exactly when the terrain cannot be flown over. The terrain is kept by pointer and must
// outlive the body.
TerrainBody::TerrainBody(Entity *owner, Terrain &terrain) : ImmovableBody(owner, !terrain.flyable), terrain(&terrain) {
    replacesTerrain_ = true;
    transparent = false;
}

} // namespace zerel
