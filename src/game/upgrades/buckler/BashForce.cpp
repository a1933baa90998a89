/*
 * Builds the first force upgrade and applies it to the bash of the target buckler; anything else
 * passes through unchanged.
 */
#include "game/upgrades/buckler/BashForce.h"

#include "game/abilities/Bash.h"
#include "game/items/Buckler.h"
#include "game/upgrades/ChoiceRow.h"

namespace zerel {

vuz::Ref<Choice> BashForce::create() {
    auto choice = vuz::make<BashForce>();
    ChoiceRow{"BASH_FORCE", Choice::ItemType::BUCKLER, 0, "icon_angle_up", 0, 0, false, {}, {}, nullptr, 0}.applyTo(
        *choice);
    return choice;
}

void BashForce::doEffectOnTarget(Entity *target) {
    auto *buckler = dynamic_cast<Buckler *>(target);
    if (!buckler) return;
    Bash &bash = *buckler->bash;
    // Added to the current force, so later steps build on it: 1 would become 2.
    bash.force += 1;
}

} // namespace zerel
