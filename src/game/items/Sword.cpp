/*
 * Makes a sword that has no ability to aim: the drop is the only one listed, and its raw-damage
 * attack works through the bump ability when the holder strikes.
 */
#include "game/items/Sword.h"

#include "engine/common/C.h"
#include "game/abilities/Drop.h"
#include "game/abilities/WeaponAttack.h"

namespace zerel {

Sword::Sword() : bump(vuz::make<WeaponAttack>(this, DamageType::RAW, Ability::AOEType::NONE)) {
    drop = vuz::make<Drop>(this);
}

vuz::Ref<Sword> Sword::create(EntityOwner *owner) {
    auto sword = vuz::make<Sword>();
    init(*sword, "sword", C::hColor(60), SlotType::HAND);
    sword->key = "sword";
    sword->abilities = {sword->drop};
    sword->bumpAbility = sword->bump;
    sword->setOwner(owner);
    return sword;
}

} // namespace zerel
