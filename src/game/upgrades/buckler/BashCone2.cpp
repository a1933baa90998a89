/*
 * Builds the deeper cone, whose row follows on from BashCone and is linked both ways with
 * BashRing.
 */
#include "game/upgrades/buckler/BashCone2.h"

#include "game/abilities/Bash.h"
#include "game/items/Buckler.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/buckler/BashCone.h"
#include "game/upgrades/buckler/BashRing.h"

namespace zerel {

vuz::Ref<Choice> BashCone2::create() {
    auto choice = vuz::make<BashCone2>();
    ChoiceRow{"BASH_CONE2",       Choice::ItemType::BUCKLER, 5, "icon_curve_up_x2", 2, 0, false, {typeid(BashCone)},
              {typeid(BashRing)}, "CHOICE_BASH_CONE2",       0}
        .applyTo(*choice);
    return choice;
}

void BashCone2::doEffectOnTarget(Entity *target) {
    auto *buckler = dynamic_cast<Buckler *>(target);
    if (!buckler) return;
    Bash &bash = *buckler->bash;
    // Sets the shape again along with the range, so the result does not depend on BashCone having
    // run: range 1 becomes 2, not 1 + 2.
    bash.aoeType = Ability::AOEType::CONE_120;
    bash.aoeRange = 2;
}

} // namespace zerel
