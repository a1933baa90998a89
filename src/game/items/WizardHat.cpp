/*
 * Makes a hat that carries three spells and a drop. The beam is both the basic ability and the
 * first in the list, one shared object, and the spells draw on the resource named "mana".
 */
#include "game/items/WizardHat.h"

#include "engine/common/C.h"
#include "game/abilities/Beam.h"
#include "game/abilities/Blink.h"
#include "game/abilities/Drop.h"
#include "game/abilities/Fireball.h"

namespace zerel {

WizardHat::WizardHat() : blink(vuz::make<Blink>(this)) {
    drop = vuz::make<Drop>(this);
}

vuz::Ref<WizardHat> WizardHat::create(EntityOwner *owner) {
    auto hat = vuz::make<WizardHat>();
    init(*hat, "wizardhat", C::hColor(300), SlotType::HEAD);
    hat->key = "wizard hat";
    hat->basicAbility = vuz::make<Beam>(hat.get());
    hat->abilities = {hat->basicAbility, vuz::make<Fireball>(hat.get()), hat->blink, hat->drop};
    hat->resourceString = "mana";
    hat->setOwner(owner);
    return hat;
}

} // namespace zerel
