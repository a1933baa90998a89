/*
 * Builds the upgrade that turns the spear into a beam staff, adding one step of range on the way.
 */
#include "game/upgrades/spear/ThrowBeam.h"

#include "game/items/Spear.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/spear/ThrowDist.h"
#include "game/upgrades/spear/ThrowFollow.h"
#include "game/upgrades/spear/ThrowRecall.h"
#include "game/upgrades/spear/ThrowStandard.h"

namespace zerel {

vuz::Ref<Choice> ThrowBeam::create() {
    auto choice = vuz::make<ThrowBeam>();
    ChoiceRow{"THROW_BEAM",
              Choice::ItemType::SPEAR,
              0,
              nullptr,
              -1,
              1,
              true,
              {},
              {typeid(ThrowStandard), typeid(ThrowFollow), typeid(ThrowRecall)},
              "CHOICE_THROW_BEAM",
              0}
        .applyTo(*choice);
    return choice;
}

void ThrowBeam::doEffectOnTarget(Entity *target) {
    auto *spear = dynamic_cast<Spear *>(target);
    if (!spear) return;
    // Raises the beam's range before upgradeBeam() is called, so the spear must already hold its
    // beam ability by then. Range steps taken earlier have reached that beam too and are not lost.
    ThrowDist::extendRange(*spear);
    spear->upgradeBeam();
}

} // namespace zerel
