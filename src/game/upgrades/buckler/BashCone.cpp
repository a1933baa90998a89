/*
 * Builds the upgrade that widens the bash into a cone, by rewriting the area settings of the
 * target buckler's bash.
 */
#include "game/upgrades/buckler/BashCone.h"

#include "game/abilities/Bash.h"
#include "game/items/Buckler.h"
#include "game/upgrades/ChoiceRow.h"

namespace zerel {

vuz::Ref<Choice> BashCone::create() {
    auto choice = vuz::make<BashCone>();
    ChoiceRow{"BASH_CONE", Choice::ItemType::BUCKLER, 0, "icon_curve_up", 2, 0, false, {}, {}, nullptr, 0}.applyTo(
        *choice);
    return choice;
}

void BashCone::doEffectOnTarget(Entity *target) {
    auto *buckler = dynamic_cast<Buckler *>(target);
    if (!buckler) return;
    Bash &bash = *buckler->bash;
    // Both values are set outright, so whatever area the bash had before is replaced, not
    // enlarged.
    bash.aoeType = Ability::AOEType::CONE_120;
    bash.aoeRange = 1;
}

} // namespace zerel
