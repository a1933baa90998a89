/*
 * Builds the three kinds of candidate and lets the mind score each one inside its constructor. The
 * type, destination and target are set in the initialiser list because evaluateTurn reads them.
 */
#include "engine/ai/Turn.h"

#include <cmath>

#include "engine/ability/Ability.h"
#include "engine/ai/SmartMind.h"
#include "engine/tile/Tile.h"

namespace zerel {

Turn::Turn(SmartMind &mind) : type(TurnType::DO_NOTHING) {
    mind.evaluateTurn(*this);
}

Turn::Turn(SmartMind &mind, Tile *destination) : type(TurnType::MOVE), newLocation(destination) {
    mind.evaluateTurn(*this);
}

// getNewLocation is called on the parameter, since the member ability is initialised after
// newLocation.
Turn::Turn(SmartMind &mind, const vuz::Ref<Ability> &ability, Tile *target)
    : type(TurnType::USE_ABILITY), newLocation(ability->getNewLocation(target)), ability(ability),
      abilityTarget(target) {
    mind.evaluateTurn(*this);
}

int Turn::compareTo(const Turn &other) const {
    if (score > other.score) return -1;
    if (score < other.score) return 1;
    return 0;
}

std::string Turn::toString() const {
    return std::string(nameOf(type)) + " ability = " + vuz::textOf(ability.get()) +
           " target = " + vuz::textOf(abilityTarget) + " new location = " + vuz::textOf(newLocation);
}

const char *Turn::nameOf(TurnType type) {
    // Indexed by the enum's value, so the names must keep its order.
    static const char *const names[] = {"DO_NOTHING", "MOVE", "USE_ABILITY"};
    return names[static_cast<int>(type)];
}

} // namespace zerel
