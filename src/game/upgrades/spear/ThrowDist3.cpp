/*
 * Builds the third range step, whose row names ThrowDist2, and applies the same single step
 * through ThrowDist.
 */
#include "game/upgrades/spear/ThrowDist3.h"

#include "engine/managers/MM.h"
#include "game/items/Spear.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/spear/ThrowDist.h"
#include "game/upgrades/spear/ThrowDist2.h"

namespace zerel {

vuz::Ref<Choice> ThrowDist3::create() {
    auto choice = vuz::make<ThrowDist3>();
    ChoiceRow{"THROW_DIST3", Choice::ItemType::SPEAR, 5,  "icon_angle_up_x3",        0, 0,
              false,         {typeid(ThrowDist2)},    {}, "CHOICE_THROW_DIST_SUPER", 0}
        .applyTo(*choice);
    return choice;
}

void ThrowDist3::doEffectOnTarget(Entity *target) {
    auto *spear = dynamic_cast<Spear *>(target);
    if (!spear) return;
    // One step like the others, so the three together add 3 to each range.
    ThrowDist::extendRange(*spear);
}

std::string ThrowDist3::getName() {
    return MM::format(ThrowDist::playerHasBeam() ? "CHOICE_THROW_DIST3_ALT_NAME" : "CHOICE_THROW_DIST3_NAME");
}

std::optional<std::string> ThrowDist3::getDesc() {
    // Has both description keys to itself, unlike the second step. The warrior's spear is checked
    // at each call, so the text changes once he has the beam.
    return MM::format(ThrowDist::playerHasBeam() ? "CHOICE_THROW_DIST3_ALT_DESC" : "CHOICE_THROW_DIST3_DESC");
}

} // namespace zerel
