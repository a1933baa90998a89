/*
 * Builds the striking leap and hands the change to the leap ability of the sandals it is applied
 * to.
 */
#include "game/upgrades/boots/LeapStrike.h"

#include "game/abilities/Leap.h"
#include "game/items/Boots.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/boots/LeapSwift.h"

namespace zerel {

vuz::Ref<Choice> LeapStrike::create() {
    auto choice = vuz::make<LeapStrike>();
    // LeapSwift is listed here and lists LeapStrike in return; keep both rows in step.
    ChoiceRow{"LEAP_STRIKE",       Choice::ItemType::BOOTS, 5, "icon_sword", 0, 1, true, {},
              {typeid(LeapSwift)}, "CHOICE_LEAP_STRIKE",    0}
        .applyTo(*choice);
    return choice;
}

void LeapStrike::doEffectOnTarget(Entity *target) {
    auto *boots = dynamic_cast<Boots *>(target);
    if (!boots) return;
    boots->leap->upgradeStriking();
}

} // namespace zerel
