/*
 * Lists a monster's candidate turns, scores them and carries out the best one that works.
 * doPlanning fills possibleTurns, where each Turn scores itself through evaluateTurn as it is
 * built, then sorts them. doExecution works on that list in two phases and shares turnTaken with
 * the base class: while an attempt leaves it false, the second phase goes on to the next
 * candidate. ConditionalMind plans nothing and tries its abilities directly.
 */
#include "engine/ai/SmartMind.h"

#include <cstdlib>

#include "engine/ability/Ability.h"
#include "engine/ai/Turn.h"
#include "engine/component/Locomotion.h"
#include "engine/entity/Entity.h"
#include "engine/entity/Player.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Comparator.h"

namespace zerel {

using vuz::Ref;

namespace {
class BestFirst : public vuz::Comparator<Ref<Turn>> {
public:
    int compare(const Ref<Turn> &a, const Ref<Turn> &b) const override { return a->compareTo(*b); }
};
} // namespace

SmartMind::SmartMind(Entity *owner, std::vector<Ref<Ability>> added) : Mind(owner) {
    abilities = std::move(added);
}

void SmartMind::doPlanning() {
    possibleTurns.clear();
    // Doing nothing is a candidate from the start, so the planned list has at least one entry that
    // ends the turn.
    possibleTurns.add(vuz::make<Turn>(*this));
    if (owner->locomotion)
        for (auto &tile : owner->locomotion->getMovableTiles())
            possibleTurns.add(vuz::make<Turn>(*this, tile.get()));
    for (auto &ability : abilities) {
        // Must come before the calls below: isUsable and getTargetableTiles are given no user.
        ability->user = owner;
        addPossibleTurnsUsingAbility(ability, possibleTurns);
    }
    // Stable: equal scores keep the order they were built in.
    possibleTurns.sort(BestFirst());
}

void SmartMind::addPossibleTurnsUsingAbility(const Ref<Ability> &ability, utility::Array<Ref<Turn>> &into) {
    if (!ability->isUsable()) return;
    for (auto &target : ability->getTargetableTiles())
        into.add(vuz::make<Turn>(*this, ability, target.get()));
}

void SmartMind::evaluateTurn(Turn &turn) {
    float score = 0;
    Tile *cur = owner->getTile();
    if (turn.type == Turn::TurnType::USE_ABILITY) score += turn.ability->getScore(turn.abilityTarget);
    Tile *p = turn.newLocation ? turn.newLocation : cur;
    int32_t d = p->getDijDist(*owner);
    int32_t e = p->playerRange;
    score -= 0.1f * static_cast<float>(cur->getRange(p));
    int32_t c = home ? p->getRange(home) : 0;
    Ref<Entity> followed = leader.lock();
    int32_t b = followed ? p->getRange(followed->getTile()) : 0;
    int32_t a = -1;
    if (preferedRange != -1) {
        // With preferedRange 3, hover 0.4 and playerRange 5, this takes off 2 * 0.4 = 0.8.
        score -= static_cast<float>(std::abs(preferedRange - e)) * hover;
        a = preferedRange;
    }
    if (e == a) score += atRangeBonus;
    Player *player = Entity::world ? Entity::world->player.get() : nullptr;
    Tile *playerTile = player && (player->hasTile() || player->getOwner()) ? player->getTile() : nullptr;
    // Targets are asked for from p, the tile after the turn, and each ability that reaches the
    // player adds its own bonus: two give 3.0 at the default 1.5.
    for (auto &ability : abilities)
        for (auto &t : ability->getTargetableTiles(p))
            if (t.get() == playerTile) score += playerTargetableBonus;
    if (home) {
        // The penalty grows with the square: range 6 from home with homeRange 3 costs 4 *
        // guardHome. The casts keep the fraction that integer division would drop.
        float scaled = static_cast<float>(c) / static_cast<float>(homeRange);
        score -= guardHome * (scaled * scaled);
    }
    if (followed) {
        float scaled = static_cast<float>(b) / static_cast<float>(leaderRange);
        score -= followLeader * (scaled * scaled);
    }
    // By default idling costs 0.2 while a step of range 1 costs 0.1, so idling loses to an
    // otherwise equal step.
    if (turn.type == Turn::TurnType::DO_NOTHING) score += laziness;
    score += cowardice * static_cast<float>(d);
    if (p->hasNonBlockingEntity()) score -= entityAvoidance;
    // Exactly one draw per evaluated turn, in construction order: seeded games repeat.
    score += insanity * vuz::MathUtils::random();
    turn.score = score;
}

bool SmartMind::doExecution(int32_t phase, bool bonus) {
    if (phase == 1) {
        if (possibleTurns.size == 0) {
            turnTaken = true;
            return false;
        }
        Ref<Turn> best = possibleTurns.first();
        // Acting in place comes first; movers wait for the second phase.
        if (!best->newLocation) return executeTurn(best, bonus);
        return false;
    }
    bool result = false;
    // Ends in any case: failed turns are removed one by one, and an empty list passes null, which
    // sets turnTaken.
    while (!turnTaken)
        result = executeTurn(possibleTurns.size > 0 ? possibleTurns.removeIndex(0) : nullptr, bonus);
    return result;
}

bool SmartMind::executeTurn(const Ref<Turn> &turn, bool bonus) {
    if (!turn) {
        turnTaken = true;
        return false;
    }
    // Its movement plays in the monsters' sequence, when its effect starts.
    owner->delayTween = true;
    switch (turn->type) {
    case Turn::TurnType::USE_ABILITY:
        interruptIfTileVisible(owner->getTile());
        interruptIfTileVisible(turn->abilityTarget);
        if (turn->abilityTarget && turn->ability) turnTaken = turn->ability->useOnTile(owner, turn->abilityTarget);
        return false;
    case Turn::TurnType::MOVE: {
        // Read before the move, since getTile gives the new tile afterwards and onMove needs both.
        Tile *from = owner->getTile();
        interruptIfTileVisible(from);
        interruptIfTileVisible(turn->newLocation);
        turnTaken = owner->setAndTweenToTile(turn->newLocation, Tween::TweenType::LINEAR);
        owner->onMove(owner, from, owner->getTile());
        // A move made as a bonus turn cannot earn another one.
        return !bonus && turnTaken && fastMover;
    }
    case Turn::TurnType::DO_NOTHING:
        turnTaken = true;
        return false;
    }
    return false;
}

void SmartMind::interruptIfTileVisible(Tile *tile) {
    if (tile && tile->isVisible() && Entity::world) Entity::world->interruptQueue = true;
}

bool ConditionalMind::doExecution(int32_t, bool) {
    // The tests run left to right: a score of 0.001 or less prevents the use, and only a
    // successful use that takes the turn stops the loop, so free abilities can fire before it.
    for (auto &ability : abilities)
        if (ability->getScore(nullptr) > 0.001f && ability->useSelfTargeting(owner) && ability->takesTurn) break;
    turnTaken = true;
    return false;
}

} // namespace zerel
