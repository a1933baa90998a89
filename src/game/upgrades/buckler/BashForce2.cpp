/*
 * Builds the second force step, whose row names BashForce, and raises the same force value again.
 */
#include "game/upgrades/buckler/BashForce2.h"

#include "game/abilities/Bash.h"
#include "game/items/Buckler.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/buckler/BashForce.h"

namespace zerel {

vuz::Ref<Choice> BashForce2::create() {
    auto choice = vuz::make<BashForce2>();
    ChoiceRow{"BASH_FORCE2", Choice::ItemType::BUCKLER, 3,  "icon_angle_up_x2",  0, 0,
              false,         {typeid(BashForce)},       {}, "CHOICE_BASH_FORCE", 0}
        .applyTo(*choice);
    return choice;
}

void BashForce2::doEffectOnTarget(Entity *target) {
    auto *buckler = dynamic_cast<Buckler *>(target);
    if (!buckler) return;
    Bash &bash = *buckler->bash;
    // Another relative step: with both upgrades taken the force is 2 above its starting value, in
    // whichever order they were applied.
    bash.force += 1;
}

} // namespace zerel
