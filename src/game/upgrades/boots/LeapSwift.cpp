/*
 * Builds the swift leap and passes the change on to the sandals' leap ability.
 */
#include "game/upgrades/boots/LeapSwift.h"

#include "game/abilities/Leap.h"
#include "game/items/Boots.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/boots/LeapStrike.h"
#include "game/upgrades/boots/LeapStun.h"

namespace zerel {

vuz::Ref<Choice> LeapSwift::create() {
    auto choice = vuz::make<LeapSwift>();
    // The second type list names both LeapStrike and LeapStun, and each of them names LeapSwift
    // back. Those two do not name each other, so LeapSwift is the only common link of the three.
    ChoiceRow{"LEAP_SWIFT",
              Choice::ItemType::BOOTS,
              0,
              "icon_energy",
              2,
              2,
              true,
              {},
              {typeid(LeapStrike), typeid(LeapStun)},
              "CHOICE_LEAP_SWIFT",
              0}
        .applyTo(*choice);
    return choice;
}

void LeapSwift::doEffectOnTarget(Entity *target) {
    auto *boots = dynamic_cast<Boots *>(target);
    if (!boots) return;
    boots->leap->upgradeSwiftness();
}

} // namespace zerel
