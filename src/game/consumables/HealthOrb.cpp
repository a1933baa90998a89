/*
 * Makes a carried orb that restores the player's health and is then used up. The constructor
 * builds the drink and the drop, and create() registers both before giving the orb to its owner.
 */
#include "game/consumables/HealthOrb.h"

#include "engine/HUD/Resource.h"
#include "engine/common/C.h"
#include "engine/component/Mortality.h"
#include "engine/entity/Player.h"
#include "engine/world/World.h"
#include "game/abilities/Drop.h"

namespace zerel {

HealthOrb::Drink::Drink(Entity *orb) : Ability(orb) {
    targetingType = TargetingType::SELF;
}

bool HealthOrb::Drink::doUse(Tile *) {
    // The warrior's health is the resource his mortality shares with the HUD.
    auto *mortality = dynamic_cast<PlayerMortality *>(World::getNotNullInstance().player->mortality.get());
    // Null here means the player's mortality is not a PlayerMortality. That case fails just as
    // full health does, and both leave the orb unspent.
    if (!mortality || mortality->health->isMax()) return false;
    mortality->health->inc(3);
    item->consume();
    return true;
}

HealthOrb::HealthOrb() : consume_(vuz::make<Drink>(this)) {
    drop = vuz::make<Drop>(this);
}

vuz::Ref<HealthOrb> HealthOrb::create(EntityOwner *owner) {
    auto orb = vuz::make<HealthOrb>();
    init(*orb, "health_orb", C::hColor(0), SlotType::BAG);
    orb->key = "health orb";
    orb->basicAbility = orb->consume_;
    orb->abilities = {orb->consume_, orb->drop};
    orb->setOwner(owner);
    return orb;
}

} // namespace zerel
