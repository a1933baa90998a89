/*
 * Builds the third energy step, whose row names LeapEnergy2, so the steps form a chain in which
 * each refers to its direct predecessor.
 */
#include "game/upgrades/boots/LeapEnergy3.h"

#include "engine/HUD/Resource.h"
#include "engine/entity/Player.h"
#include "engine/world/World.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/boots/LeapEnergy2.h"

namespace zerel {

vuz::Ref<Choice> LeapEnergy3::create() {
    auto choice = vuz::make<LeapEnergy3>();
    ChoiceRow{"LEAP_ENERGY3",
              Choice::ItemType::BOOTS,
              5,
              nullptr,
              -1,
              0,
              false,
              {typeid(LeapEnergy2)},
              {},
              "CHOICE_LEAP_MAX_ENERGY",
              0}
        .applyTo(*choice);
    return choice;
}

void LeapEnergy3::doEffect() {
    Resource &energy = *World::getNotNullInstance().player->energy;
    // Room is made before it is filled; after three steps the maximum has risen by 20 + 15 + 15 =
    // 50.
    energy.incMax(15);
    energy.inc(15);
}

} // namespace zerel
