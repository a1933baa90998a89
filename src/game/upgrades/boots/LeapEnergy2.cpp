/*
 * Builds the second energy step, whose row names LeapEnergy as the step before it, and applies it
 * to the player's energy.
 */
#include "game/upgrades/boots/LeapEnergy2.h"

#include "engine/HUD/Resource.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/world/World.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/boots/LeapEnergy.h"

namespace zerel {

vuz::Ref<Choice> LeapEnergy2::create() {
    auto choice = vuz::make<LeapEnergy2>();
    ChoiceRow{"LEAP_ENERGY2", Choice::ItemType::BOOTS, 3, nullptr, -1, 0, false, {typeid(LeapEnergy)}, {}, nullptr, 0}
        .applyTo(*choice);
    return choice;
}

void LeapEnergy2::doEffect() {
    Resource &energy = *World::getNotNullInstance().player->energy;
    // Adds to what the first step gave: with both taken the maximum has risen by 20 + 15 = 35.
    // Maximum before amount, as there.
    energy.incMax(15);
    energy.inc(15);
}

std::optional<std::string> LeapEnergy2::getDesc() {
    return MM::format("CHOICE_LEAP_ENERGY_DESC");
}

} // namespace zerel
