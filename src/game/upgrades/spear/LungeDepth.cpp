/*
 * Builds the upgrade that deepens the lunge, one of three lunge upgrades whose rows each name the
 * other two.
 */
#include "game/upgrades/spear/LungeDepth.h"

#include "game/abilities/Lunge.h"
#include "game/items/Spear.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/spear/LungeSword.h"
#include "game/upgrades/spear/LungeWidth.h"

namespace zerel {

vuz::Ref<Choice> LungeDepth::create() {
    auto choice = vuz::make<LungeDepth>();
    ChoiceRow{"LUNGE_DEPTH",
              Choice::ItemType::SPEAR,
              0,
              "icon_arrow_up",
              3,
              1,
              true,
              {},
              {typeid(LungeSword), typeid(LungeWidth)},
              nullptr,
              0}
        .applyTo(*choice);
    return choice;
}

void LungeDepth::doEffectOnTarget(Entity *target) {
    auto *spear = dynamic_cast<Spear *>(target);
    if (!spear) return;
    // The shape is set outright while the range is added to, so a range of 1 becomes 2, counted
    // along a ray that starts at the warrior.
    spear->lunge->aoeType = Ability::AOEType::RAY_FROM_USER;
    spear->lunge->aoeRange += 1;
}

} // namespace zerel
