/*
 * Builds the stunning leap and passes the change on to the sandals' leap ability.
 */
#include "game/upgrades/boots/LeapStun.h"

#include "game/abilities/Leap.h"
#include "game/items/Boots.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/boots/LeapSwift.h"

namespace zerel {

vuz::Ref<Choice> LeapStun::create() {
    auto choice = vuz::make<LeapStun>();
    // The link to LeapSwift is mutual, so a change to it belongs in both rows; LeapStrike is not
    // linked from here.
    ChoiceRow{"LEAP_STUN", Choice::ItemType::BOOTS, 0, "icon_star", 2, 2, true, {}, {typeid(LeapSwift)}, nullptr, 0}
        .applyTo(*choice);
    return choice;
}

void LeapStun::doEffectOnTarget(Entity *target) {
    auto *boots = dynamic_cast<Boots *>(target);
    if (!boots) return;
    boots->leap->upgradeStunning();
}

} // namespace zerel
