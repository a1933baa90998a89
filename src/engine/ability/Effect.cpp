/*
 * Plays the visual side of a use: init() records the use and queues the effect with the world,
 * start() plays it, and dequeued() releases what was held. The nested kinds differ in what they
 * draw and how they tell that they are done.
 */
#include "engine/ability/Effect.h"

#include "engine/ability/Ability.h"
#include "engine/common/L.h"
#include "engine/entity/Entity.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"

namespace zerel {

void Effect::init(Ability *by, Tile *src, Tile *dst) {
    creator = by;
    srcTile = src;
    dstTile = dst;
    complete = false;
    waitingToStart = true;
    affectedTiles = by->getAffectedTiles(dst);
    // creator is a plain pointer, so these Refs keep the ability and its user alive until
    // dequeued().
    heldCreator_ = std::static_pointer_cast<Ability>(by->shared_from_this());
    heldUser_ = by->user ? by->user->self() : nullptr;
    queued_ = true;
    World::getNotNullInstance().queuedEffects.push_back(std::static_pointer_cast<Effect>(shared_from_this()));
}

void Effect::dequeued() {
    queued_ = false;
    // The tiles hold their entities, which hold this effect through their abilities.
    affectedTiles.clear();
    heldCreator_ = nullptr;
    heldUser_ = nullptr;
}

// Does nothing once started, so an effect the player's use has already started is not played
// again.
void Effect::start() {
    if (!waitingToStart) return;
    if (creator->onStartSFXString) MM::INSTANCE().playSound(*creator->onStartSFXString);
    creator->start(affectedTiles);
    startDrawing();
    waitingToStart = false;
}

void Effect::BeamEffect::startDrawing() {
    float delay = 0;
    for (auto &tile : affectedTiles) {
        tile->setEffect(DamageType::FIRE, delay);
        // Each tile lights 0.02 after the one before, the third at 0.04; the hit below does not
        // wait for them.
        delay += 0.02f;
    }
    creator->doOnHitEffect(dstTile);
}

bool Effect::BeamEffect::isComplete() {
    // Done when no tile shows an effect any more, which holds at once for an empty beam.
    for (auto &tile : affectedTiles)
        if (tile->hasEffect()) return false;
    return true;
}

void Effect::MeleeEffect::startDrawing() {
    creator->user->delayTween = false;
}

bool Effect::MeleeEffect::isComplete() {
    return !creator->user->isTweening();
}

void Effect::ShootEffect::startDrawing() {
    vuz::Ref<Entity> projectile = creator->getProjectile(dstTile);
    if (!projectile) return;
    auto me = std::static_pointer_cast<Effect>(shared_from_this());
    Tile *target = dstTile;
    projectile->tweenBetweenTiles(srcTile, dstTile, creator->bulletTweenType, [me, target](Entity &arrived) {
        me->creator->drawEffect(target);
        me->creator->doOnHitEffect(&arrived, target);
        // Set last, so the effect is not complete before the hit has been carried out.
        me->complete = true;
    });
    if (VERBOSE) L::debug(this, "tween added to arrow");
}

} // namespace zerel
