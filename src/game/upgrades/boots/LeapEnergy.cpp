/*
 * Builds the first energy upgrade, which acts on the player's energy resource directly and not on
 * the sandals.
 */
#include "game/upgrades/boots/LeapEnergy.h"

#include "engine/HUD/Resource.h"
#include "engine/entity/Player.h"
#include "engine/world/World.h"
#include "game/upgrades/ChoiceRow.h"

namespace zerel {

vuz::Ref<Choice> LeapEnergy::create() {
    auto choice = vuz::make<LeapEnergy>();
    ChoiceRow{"LEAP_ENERGY", Choice::ItemType::BOOTS, 0, nullptr, -1, 0, false, {}, {}, nullptr, 0}.applyTo(*choice);
    return choice;
}

void LeapEnergy::doEffect() {
    Resource &energy = *World::getNotNullInstance().player->energy;
    // The maximum goes up first, so that the 20 points have room even when energy is already full.
    energy.incMax(20);
    energy.inc(20);
}

} // namespace zerel
