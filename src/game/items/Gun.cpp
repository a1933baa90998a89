/*
 * Makes a revolver whose shot hits whatever blocks the target tile. The shot costs one bullet and
 * the gun starts with 6 of 6, which gives six shots.
 */
#include "game/items/Gun.h"

#include "engine/HUD/Resource.h"
#include "engine/common/C.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Drop.h"

namespace zerel {

Gun::Fire::Fire(Entity *gun) : Ability(gun) {
    targetingType = TargetingType::LOS;
    minRange = 1;
    maxRange = 3;
    damageType = DamageType::RAW;
    immediateEffect = true;
    resourceCost = 1;
}

// Hits any blocker, monster or not, for 1 raw damage and passes the user along as the one who did
// it. An empty tile returns false.
bool Gun::Fire::doUse(Tile *target) {
    vuz::Ref<Entity> blocker = target->getBlocker();
    if (!blocker) return false;
    blocker->hit(DamageType::RAW, 1, false, user);
    return true;
}

Gun::Gun() : fireGun(vuz::make<Fire>(this)) {
    drop = vuz::make<Drop>(this);
}

vuz::Ref<Gun> Gun::create(EntityOwner *owner) {
    auto gun = vuz::make<Gun>();
    init(*gun, "gun", C::white(), SlotType::HAND);
    gun->key = "revolver";
    gun->basicAbility = gun->fireGun;
    gun->abilities = {gun->fireGun, gun->drop};
    gun->resource = vuz::make<Resource>("bullet", 6, 6, C::hColor(60));
    gun->setOwner(owner);
    return gun;
}

} // namespace zerel
