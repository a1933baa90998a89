/*
 * Makes a dagger with three attacks: a blow, a throw and a stab. Only the throw and the drop are
 * listed as abilities; the blow is reached through the bump ability and the stab through the move
 * passive.
 */
#include "game/items/Dagger.h"

#include <algorithm>

#include "engine/common/C.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Drop.h"
#include "game/abilities/Throw.h"
#include "game/abilities/WeaponAttack.h"

namespace zerel {

// The owner must be a dagger, as the cast is unchecked.
bool Dagger::StabPassive::onMove(Entity &owner, Entity &mover, Tile *from, Tile *to) {
    auto &dagger = static_cast<Dagger &>(owner);
    bool any = false;
    // A copy: a stab may change what stands around.
    auto around = from->getNeighbours();
    // The stab stands left of the "or" on purpose: the other way round, the first success would
    // skip the remaining tiles.
    for (auto &tile : around)
        if (to->isNeighbour(tile.get())) any = dagger.stab->useOnTile(&mover, tile.get()) || any;
    return any;
}

Dagger::Dagger()
    : bump(vuz::make<WeaponAttack>(this, DamageType::SLASH, Ability::AOEType::NONE)), javlin(vuz::make<Throw>(this, 2)),
      stab(vuz::make<WeaponAttack>(this, DamageType::RAW, Ability::AOEType::NONE)) {
    stab->targetingType = Ability::TargetingType::PASSIVE;
    drop = vuz::make<Drop>(this);
}

vuz::Ref<Dagger> Dagger::create(EntityOwner *owner) {
    auto dagger = vuz::make<Dagger>();
    init(*dagger, "sword", C::hColor(45), SlotType::HAND);
    dagger->key = "dagger";
    dagger->abilities = {dagger->javlin, dagger->drop};
    dagger->bumpAbility = dagger->bump;
    dagger->addIntrinsic(vuz::make<StabPassive>());
    dagger->setOwner(owner);
    return dagger;
}

} // namespace zerel
