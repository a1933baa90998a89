/*
 * Builds the ring upgrade, an alternative continuation of BashCone beside BashCone2, and rewrites
 * how the bash is aimed as well as its area.
 */
#include "game/upgrades/buckler/BashRing.h"

#include "game/abilities/Bash.h"
#include "game/items/Buckler.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/buckler/BashCone.h"
#include "game/upgrades/buckler/BashCone2.h"
#include "game/upgrades/buckler/BashSelfKnock.h"

namespace zerel {

vuz::Ref<Choice> BashRing::create() {
    auto choice = vuz::make<BashRing>();
    ChoiceRow{"BASH_RING",
              Choice::ItemType::BUCKLER,
              5,
              "icon_ring",
              2,
              0,
              false,
              {typeid(BashCone)},
              {typeid(BashSelfKnock), typeid(BashCone2)},
              nullptr,
              0}
        .applyTo(*choice);
    return choice;
}

void BashRing::doEffectOnTarget(Entity *target) {
    auto *buckler = dynamic_cast<Buckler *>(target);
    if (!buckler) return;
    Bash &bash = *buckler->bash;
    // The three settings belong together: the ring is centred on the warrior, so the bash targets
    // himself. BashCone2 does not touch targetingType, so applied after this it would leave SELF
    // in place.
    bash.targetingType = Ability::TargetingType::SELF;
    bash.aoeType = Ability::AOEType::RING;
    bash.aoeRange = 1;
}

} // namespace zerel
