/*
 * Builds the first cooldown upgrade and applies it to the bash of the buckler given as target;
 * other targets are ignored.
 */
#include "game/upgrades/buckler/BashCD.h"

#include "game/abilities/Bash.h"
#include "game/items/Buckler.h"
#include "game/upgrades/ChoiceRow.h"

namespace zerel {

vuz::Ref<Choice> BashCD::create() {
    auto choice = vuz::make<BashCD>();
    ChoiceRow{"BASH_CD", Choice::ItemType::BUCKLER, 0, nullptr, -1, 0, false, {}, {}, nullptr, 0}.applyTo(*choice);
    return choice;
}

void BashCD::doEffectOnTarget(Entity *target) {
    auto *buckler = dynamic_cast<Buckler *>(target);
    if (!buckler) return;
    Bash &bash = *buckler->bash;
    // The bash's wait is kept as its resource cost, so 5 would become 4.
    bash.resourceCost -= 1;
}

} // namespace zerel
