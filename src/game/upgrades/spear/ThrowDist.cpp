/*
 * Builds the first range upgrade and holds the two helpers that the later range steps share, one
 * of which ThrowBeam uses as well.
 */
#include "game/upgrades/spear/ThrowDist.h"

#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/world/World.h"
#include "game/abilities/Beam.h"
#include "game/abilities/Throw.h"
#include "game/items/Spear.h"
#include "game/upgrades/ChoiceRow.h"

namespace zerel {

vuz::Ref<Choice> ThrowDist::create() {
    auto choice = vuz::make<ThrowDist>();
    ChoiceRow{"THROW_DIST", Choice::ItemType::SPEAR, 0, "icon_angle_up", 0, 0, false, {}, {}, nullptr, 0}.applyTo(
        *choice);
    return choice;
}

void ThrowDist::doEffectOnTarget(Entity *target) {
    auto *spear = dynamic_cast<Spear *>(target);
    if (!spear) return;
    ThrowDist::extendRange(*spear);
}

std::string ThrowDist::getName() {
    return MM::format(ThrowDist::playerHasBeam() ? "CHOICE_THROW_DIST_ALT_NAME" : "CHOICE_THROW_DIST_NAME");
}

std::optional<std::string> ThrowDist::getDesc() {
    return MM::format(ThrowDist::playerHasBeam() ? "CHOICE_THROW_DIST_ALT_DESC" : "CHOICE_THROW_DIST_DESC");
}

bool ThrowDist::playerHasBeam() {
    World *world = World::getInstance();
    if (!world || !world->player || !world->player->spear) return false;
    // Decided by the type of the ability in use, since the spear holds a beam ability either way;
    // without a basic ability the cast gives null and the answer is false.
    return dynamic_cast<Beam *>(world->player->spear->basicAbility.get()) != nullptr;
}

void ThrowDist::extendRange(Spear &spear) {
    // Raises both abilities whichever is in use, so steps taken before the beam count afterwards:
    // two range steps and ThrowBeam add 3 to each value.
    spear.javlin->maxRange += 1;
    spear.beam->maxRange += 1;
    spear.beam->aoeRange += 1;
}

} // namespace zerel
