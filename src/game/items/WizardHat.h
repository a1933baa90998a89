#pragma once
// A wizard's hat: casts the fire beam, fireballs and blinks, paid from its wearer's mana.

#include "engine/entity/EntityOwner.h"
#include "engine/entity/Item.h"

namespace zerel {

class WizardHat : public Item {
public:
    WizardHat();
    static vuz::Ref<WizardHat> create(EntityOwner *owner);

    vuz::Ref<Ability> blink;
};

} // namespace zerel
