/*
 * Builds the second cooldown step, whose row names BashCD, and lowers the same cost once more.
 */
#include "game/upgrades/buckler/BashCD2.h"

#include "game/abilities/Bash.h"
#include "game/items/Buckler.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/buckler/BashCD.h"

namespace zerel {

vuz::Ref<Choice> BashCD2::create() {
    auto choice = vuz::make<BashCD2>();
    ChoiceRow{"BASH_CD2", Choice::ItemType::BUCKLER, 3,  nullptr,          -1, 0,
              false,      {typeid(BashCD)},          {}, "CHOICE_BASH_CD", 0}
        .applyTo(*choice);
    return choice;
}

void BashCD2::doEffectOnTarget(Entity *target) {
    auto *buckler = dynamic_cast<Buckler *>(target);
    if (!buckler) return;
    Bash &bash = *buckler->bash;
    // Subtracts from the current cost, so it stacks with the first step: 5 would go to 4 and then
    // to 3.
    bash.resourceCost -= 1;
}

} // namespace zerel
