/*
 * Makes a whip whose one lash does two things, chosen by what stands on the target tile. A monster
 * is struck and disarmed; otherwise the user is moved to the tile if it can take him.
 */
#include "game/items/Whip.h"

#include "engine/common/C.h"
#include "engine/entity/Monster.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Drop.h"

namespace zerel {

Whip::Lash::Lash(Entity *whip) : Ability(whip) {
    key = "whip";
    targetingType = TargetingType::LOS;
    minRange = 1;
    maxRange = 2;
}

Tile *Whip::Lash::getNewLocation(Tile *target) {
    return target->isAddable(user->self()) ? target : nullptr;
}

bool Whip::Lash::doUseOnTile(Tile *target) {
    // The reference keeps the monster alive through the blow, so it can still be disarmed
    // afterwards. An empty tile gives null, which the cast passes on as no monster.
    vuz::Ref<Entity> blocker = target->getBlocker();
    if (dynamic_cast<Monster *>(blocker.get())) {
        bump(target);
        blocker->disarm();
        return true;
    }
    if (Tile *to = getNewLocation(target)) return user->setAndTweenToTile(to, Tween::TweenType::LINEAR);
    return false;
}

Whip::Whip() : use(vuz::make<Lash>(this)) {
    drop = vuz::make<Drop>(this);
}

vuz::Ref<Whip> Whip::create(EntityOwner *owner) {
    auto whip = vuz::make<Whip>();
    init(*whip, "whip", C::hColor(30), SlotType::HAND);
    whip->key = "bull whip";
    whip->basicAbility = whip->use;
    whip->abilities = {whip->drop};
    whip->setOwner(owner);
    return whip;
}

} // namespace zerel
