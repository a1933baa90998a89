/*
 * Builds the upgrade that lengthens the leap and applies it to the sandals handed in as target; a
 * null target or another kind of entity is left alone.
 */
#include "game/upgrades/boots/LeapDist.h"

#include "game/abilities/Leap.h"
#include "game/items/Boots.h"
#include "game/upgrades/ChoiceRow.h"

namespace zerel {

vuz::Ref<Choice> LeapDist::create() {
    auto choice = vuz::make<LeapDist>();
    ChoiceRow{"LEAP_DIST", Choice::ItemType::BOOTS, 0, "icon_angle_up_x2", 1, 1, true, {}, {}, nullptr, 0}.applyTo(
        *choice);
    return choice;
}

void LeapDist::doEffectOnTarget(Entity *target) {
    auto *boots = dynamic_cast<Boots *>(target);
    if (!boots) return;
    // Relative step: a range of 2 becomes 3, on top of earlier changes.
    if (boots->basicAbility) boots->basicAbility->maxRange += 1;
}

} // namespace zerel
