/*
 * Builds the choice from its row and, when it is applied, does no more than raise the standard
 * flag on the spear's javlin; a null target or one that is no Spear is left alone.
 */
#include "game/upgrades/spear/ThrowStandard.h"

#include "game/abilities/Throw.h"
#include "game/items/Spear.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/spear/ThrowBeam.h"

namespace zerel {

vuz::Ref<Choice> ThrowStandard::create() {
    auto choice = vuz::make<ThrowStandard>();
    ChoiceRow{"THROW_STANDARD",    Choice::ItemType::SPEAR, 9, "icon_star", 1, 0, false, {},
              {typeid(ThrowBeam)}, "CHOICE_THROW_STANDARD", 2}
        .applyTo(*choice);
    return choice;
}

void ThrowStandard::doEffectOnTarget(Entity *target) {
    auto *spear = dynamic_cast<Spear *>(target);
    if (!spear) return;
    spear->javlin->standard = true;
}

} // namespace zerel
