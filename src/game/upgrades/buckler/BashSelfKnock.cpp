/*
 * Builds the recoil upgrade, which only sets a flag on the target buckler's bash and leaves the
 * knocking to the ability.
 */
#include "game/upgrades/buckler/BashSelfKnock.h"

#include "game/abilities/Bash.h"
#include "game/items/Buckler.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/buckler/BashRing.h"

namespace zerel {

vuz::Ref<Choice> BashSelfKnock::create() {
    auto choice = vuz::make<BashSelfKnock>();
    // Linked with BashRing in both rows, but not with the cones; a change to the link must be made
    // on both sides.
    ChoiceRow{"BASH_SELF_KNOCK",  Choice::ItemType::BUCKLER, 2, "icon_arrow_down", 3, 0, false, {},
              {typeid(BashRing)}, "CHOICE_BASH_SELF_KNOCK",  0}
        .applyTo(*choice);
    return choice;
}

void BashSelfKnock::doEffectOnTarget(Entity *target) {
    auto *buckler = dynamic_cast<Buckler *>(target);
    if (!buckler) return;
    Bash &bash = *buckler->bash;
    bash.newtonian = true;
}

} // namespace zerel
