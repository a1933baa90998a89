/*
 * Makes a carried item whose use throws a separate, newly made Bomb. The constructor builds the
 * throw and the drop; create() then registers both as abilities, with the throw as the basic one,
 * before handing the item to its owner.
 */
#include "game/consumables/BombItem.h"

#include "engine/common/C.h"
#include "game/abilities/Drop.h"
#include "game/features/Bomb.h"

namespace zerel {

BombItem::Lob::Lob(Entity *bombItem) : Ability(bombItem) {
    targetingType = TargetingType::LOS;
    minRange = 1;
    maxRange = 3;
}

bool BombItem::Lob::doUse(Tile *target) {
    auto bomb = vuz::make<Bomb>();
    if (!bomb->setAndTweenBetweenTiles(user->getTile(), target, Tween::TweenType::ARC)) {
        bomb->free();
        return false;
    }
    // Reached only once the lit bomb has its tile, so a failed throw costs nothing.
    item->consume();
    return true;
}

BombItem::BombItem() : consume_(vuz::make<Lob>(this)) {
    drop = vuz::make<Drop>(this);
}

vuz::Ref<BombItem> BombItem::create(EntityOwner *owner) {
    auto bomb = vuz::make<BombItem>();
    init(*bomb, "bomb", C::hColor(0), SlotType::BAG);
    bomb->key = "bomb";
    bomb->basicAbility = bomb->consume_;
    bomb->abilities = {bomb->consume_, bomb->drop};
    bomb->setOwner(owner);
    return bomb;
}

} // namespace zerel
