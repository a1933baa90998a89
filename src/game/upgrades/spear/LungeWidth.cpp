/*
 * Builds the sideways lunge, the third of the lunge upgrades that name one another in their rows.
 */
#include "game/upgrades/spear/LungeWidth.h"

#include "game/items/Spear.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/spear/LungeDepth.h"
#include "game/upgrades/spear/LungeSword.h"

namespace zerel {

vuz::Ref<Choice> LungeWidth::create() {
    auto choice = vuz::make<LungeWidth>();
    ChoiceRow{"LUNGE_WIDTH",
              Choice::ItemType::SPEAR,
              0,
              "icon_curve_up",
              3,
              1,
              true,
              {},
              {typeid(LungeDepth), typeid(LungeSword)},
              "CHOICE_LUNGE_WIDTH",
              0}
        .applyTo(*choice);
    return choice;
}

void LungeWidth::doEffectOnTarget(Entity *target) {
    auto *spear = dynamic_cast<Spear *>(target);
    if (!spear) return;
    // Switches on the spear's own passive, so the effect belongs to this spear, unlike LungeSword,
    // which gives the player a new passive.
    spear->passive->slashing = true;
}

} // namespace zerel
