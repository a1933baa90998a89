/*
 * Builds the second shielding step, whose row names BashShielding and whose key is BASH_PROT2.
 */
#include "game/upgrades/buckler/BashShielding2.h"

#include "game/abilities/Bash.h"
#include "game/items/Buckler.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/buckler/BashShielding.h"

namespace zerel {

vuz::Ref<Choice> BashShielding2::create() {
    auto choice = vuz::make<BashShielding2>();
    ChoiceRow{"BASH_PROT2", Choice::ItemType::BUCKLER, 5,  "icon_shield",       1, 2,
              false,        {typeid(BashShielding)},   {}, "CHOICE_BASH_PROT2", 0}
        .applyTo(*choice);
    return choice;
}

void BashShielding2::doEffectOnTarget(Entity *target) {
    auto *buckler = dynamic_cast<Buckler *>(target);
    if (!buckler) return;
    Bash &bash = *buckler->bash;
    // A flag of its own: shields, set by the first step, stays as it was, so the bash can carry
    // both at once.
    bash.protects = true;
}

} // namespace zerel
