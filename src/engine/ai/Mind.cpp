/*
 * Keeps each mind registered in M and decides whether it may act this turn. planTurn resets
 * turnTaken, applies the skip rules and calls doPlanning only when none applies; executeTurn then
 * reads the same flag, so planning must come first. onTurnComplete steps the cool-downs
 * afterwards.
 */
#include "engine/ai/Mind.h"

#include <algorithm>

#include "engine/ability/Ability.h"
#include "engine/entity/Entity.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "vuz/utils/Text.h"

namespace zerel {

Manager<Mind> Mind::M;

void Mind::constructed() {
    M.add(std::static_pointer_cast<Mind>(shared_from_this()));
}

void Mind::addAbilities(const std::vector<vuz::Ref<Ability>> &added) {
    abilities.insert(abilities.end(), added.begin(), added.end());
}

void Mind::free() {
    M.remove(std::static_pointer_cast<Mind>(shared_from_this()));
}

bool Mind::canTargetTile(Tile *tile) {
    // Tiles are compared by identity, and isUsable is not asked here.
    for (auto &ability : abilities)
        for (auto &target : ability->getTargetableTiles())
            if (target.get() == tile) return true;
    return false;
}

void Mind::onTurnComplete() {
    if (owner->hasStatus(Status::Type::STUNNED)) return;
    for (auto &ability : abilities)
        ability->stepCooldown();
}

void Mind::planTurn() {
    turnTaken = false;
    if (sleeping) {
        // A mind that wakes up does not act in that turn; the player's queued moves stop.
        if (owner->getTile()->isVisible()) {
            sleeping = false;
            if (Entity::world) Entity::world->interruptQueue = true;
        }
        turnTaken = true;
    }
    // A separate test, not an else: an interruption during sleep is used up by that same skipped
    // turn.
    if (interrupted) {
        turnTaken = true;
        interrupted = false;
    }
    if (owner->hasStatus(Status::Type::STUNNED) || owner->hasStatus(Status::Type::SLEEPING)) turnTaken = true;
    if (!turnTaken) doPlanning();
}

bool Mind::executeTurn(int32_t phase, bool bonus) {
    // The owner may have died between planning and execution.
    if (owner->isDead() || turnTaken) return false;
    return doExecution(phase, bonus);
}

std::string Mind::toString() const {
    return "Mind@" + vuz::toHexString(identityHashCode(this)) + " " + (owner ? owner->key : "null");
}

} // namespace zerel
