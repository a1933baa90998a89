/*
 * Builds the fourth energy step, whose row names LeapEnergy3, and applies it to the player's
 * energy like the steps before.
 */
#include "game/upgrades/boots/LeapEnergy4.h"

#include "engine/HUD/Resource.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/world/World.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/boots/LeapEnergy3.h"

namespace zerel {

vuz::Ref<Choice> LeapEnergy4::create() {
    auto choice = vuz::make<LeapEnergy4>();
    ChoiceRow{"LEAP_ENERGY4", Choice::ItemType::BOOTS, 7, nullptr, -1, 0, false, {typeid(LeapEnergy3)}, {}, nullptr, 0}
        .applyTo(*choice);
    return choice;
}

void LeapEnergy4::doEffect() {
    Resource &energy = *World::getNotNullInstance().player->energy;
    // The smallest of the four raises: together they add 20 + 15 + 15 + 10 = 60 to the maximum.
    // The maximum again goes first.
    energy.incMax(10);
    energy.inc(10);
}

std::optional<std::string> LeapEnergy4::getDesc() {
    return MM::format("CHOICE_LEAP_ENERGY3_DESC");
}

} // namespace zerel
