/*
 * Builds the first shielding upgrade, which sets a flag on the target buckler's bash.
 */
#include "game/upgrades/buckler/BashShielding.h"

#include "game/abilities/Bash.h"
#include "game/items/Buckler.h"
#include "game/upgrades/ChoiceRow.h"

namespace zerel {

vuz::Ref<Choice> BashShielding::create() {
    auto choice = vuz::make<BashShielding>();
    // The row's key is BASH_PROT, not the class name, so look up texts or stored keys under that.
    ChoiceRow{"BASH_PROT", Choice::ItemType::BUCKLER, 2, "icon_shield_l1", 1, 1, false, {}, {}, "CHOICE_BASH_PROT", 0}
        .applyTo(*choice);
    return choice;
}

void BashShielding::doEffectOnTarget(Entity *target) {
    auto *buckler = dynamic_cast<Buckler *>(target);
    if (!buckler) return;
    Bash &bash = *buckler->bash;
    bash.shields = true;
}

} // namespace zerel
