#include "game/upgrades/Bloodlust.h"

#include "engine/common/Unlock.h"
#include "engine/entity/Player.h"
#include "game/abilities/Passives.h"

namespace zerel {

namespace {

// The settings the four steps share; the key is the step's own, not the passive's (which has none).
void step(PassiveChoice &choice, const char *key, int32_t level, int32_t minDepth, const char *icon) {
    choice.key = key;
    choice.level = level;
    choice.minDepth = minDepth;
    choice.icon = icon;
    choice.iconIndex = 3;
    choice.itemType = Choice::ItemType::BOOTS;
}

// The warrior's one bloodlust passive, made with the first bloodlust choice.
vuz::Ref<Passive> sharedBloodlust() {
    if (!Player::bloodlustPassive) Player::bloodlustPassive = vuz::make<Passives::BloodlustPassive>();
    return Player::bloodlustPassive;
}

} // namespace

Bloodlust::Bloodlust() : PassiveChoice(sharedBloodlust(), 1) {
    step(*this, "BLOODLUST", 1, 0, "icon_blood");
}

Bloodlust2::Bloodlust2() : PassiveChoice(sharedBloodlust(), 1) {
    step(*this, "BLOODLUST2", 2, 3, "icon_blood_l1");
    requirementTypes = {typeid(Bloodlust)};
    unlock_ = Unlock::newBinaryInstance("CHOICE_LEAP_ENERGY_REGEN", 0);
}

Bloodlust3::Bloodlust3() : PassiveChoice(sharedBloodlust(), 1) {
    step(*this, "BLOODLUST3", 3, 5, "icon_blood_l2");
    requirementTypes = {typeid(Bloodlust2)};
}

Bloodlust4::Bloodlust4() : PassiveChoice(sharedBloodlust(), 1) {
    step(*this, "BLOODLUST4", 4, 7, "icon_blood_l3");
    requirementTypes = {typeid(Bloodlust3)};
}

} // namespace zerel
