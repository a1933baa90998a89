/*
 * Sets the catalogue fields of the upgrades in their constructors, while the effects of all but
 * the dummy lie in the passives they wrap; each of the three streak rewards lists the other two as
 * conflicts, so the exclusion can be read from either side.
 */
#include "game/upgrades/Choices.h"

#include "engine/common/Unlock.h"
#include "game/abilities/Passives.h"
#include "game/upgrades/Fortitude.h"

namespace zerel {

Choices::RegenerationChoice::RegenerationChoice() : Kill3Choice(vuz::make<Passives::RegenerationPassive>(), 1) {
    icon = "icon_heart";
    special = true;
    // Classes, not instances: the other two may not be built yet.
    conflictTypes = {typeid(SurgeChoice), typeid(AgilityChoice)};
}

Choices::SurgeChoice::SurgeChoice() : Kill3Choice(vuz::make<Passives::SurgePassive>(), 1) {
    icon = "icon_recycle";
    special = true;
    extraValue = 2;
    conflictTypes = {typeid(RegenerationChoice), typeid(AgilityChoice)};
}

Choices::AgilityChoice::AgilityChoice() : Kill3Choice(vuz::make<Passives::AgilityPassive>(), 1) {
    icon = "icon_energy";
    special = true;
    extraValue = 1;
    conflictTypes = {typeid(SurgeChoice), typeid(RegenerationChoice)};
    unlock_ = Unlock::newBinaryInstance("CHOICE_ZEUS_AGILITY", 0);
}

Choices::FleeceRegenChoice::FleeceRegenChoice() : PassiveChoice(vuz::make<Passives::FleeceDescendPassive>(), 1) {}

vuz::Ref<vuz::Drawable> Choices::FleeceRegenChoice::getDrawable(bool forceEnabled) {
    // Bypasses the passive's own picture, which PassiveChoice would have preferred.
    return Fortitude::fortitudeDrawable(!forceEnabled && isDisabled());
}

Choices::ProtectionChoice::ProtectionChoice() : PassiveChoice(vuz::make<Passives::ProtectionPassive>(), 0) {
    minDepth = 99;
    unlock_ = Unlock::newBinaryInstance("CHOICE_MISC_PROTECTION", 0);
}

Choices::DummyChoice::DummyChoice() {
    // Set by hand, as there is no passive to take a key from.
    key = "DUMMY";
    special = true;
}

} // namespace zerel
