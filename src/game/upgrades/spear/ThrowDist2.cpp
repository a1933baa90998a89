/*
 * Builds the second range step, whose row names ThrowDist, and leaves the range change and the
 * choice of texts to that class's helpers.
 */
#include "game/upgrades/spear/ThrowDist2.h"

#include "engine/managers/MM.h"
#include "game/items/Spear.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/spear/ThrowDist.h"

namespace zerel {

vuz::Ref<Choice> ThrowDist2::create() {
    auto choice = vuz::make<ThrowDist2>();
    ChoiceRow{
        "THROW_DIST2", Choice::ItemType::SPEAR, 3, "icon_angle_up_x2", 0, 0, false, {typeid(ThrowDist)}, {}, nullptr, 0}
        .applyTo(*choice);
    return choice;
}

void ThrowDist2::doEffectOnTarget(Entity *target) {
    auto *spear = dynamic_cast<Spear *>(target);
    if (!spear) return;
    ThrowDist::extendRange(*spear);
}

std::string ThrowDist2::getName() {
    return MM::format(ThrowDist::playerHasBeam() ? "CHOICE_THROW_DIST2_ALT_NAME" : "CHOICE_THROW_DIST2_NAME");
}

std::optional<std::string> ThrowDist2::getDesc() {
    // The description keys are the first step's, since the gain is the same; only the name is this
    // step's own.
    return MM::format(ThrowDist::playerHasBeam() ? "CHOICE_THROW_DIST_ALT_DESC" : "CHOICE_THROW_DIST_DESC");
}

} // namespace zerel
