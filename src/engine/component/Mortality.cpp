/*
 * Turns hits into lost health, an interruption or death. Player and hit-point owners compare the
 * amount with getDefense(): above it costs health, equal to it only interrupts, below it does
 * nothing. Death is decided in takeDamage, so regen and setHP just pass their value to the health
 * resource.
 */
#include "engine/component/Mortality.h"

#include "engine/HUD/Resource.h"
#include "engine/Mode.h"
#include "engine/component/Passive.h"
#include "engine/entity/Entity.h"
#include "engine/managers/MM.h"
#include "engine/world/World.h"

namespace zerel {

PlayerMortality::PlayerMortality(Entity *owner, vuz::Ref<Resource> health)
    : Mortality(owner), health(std::move(health)) {}

void PlayerMortality::takeDamage(int32_t amount, Entity *) {
    if (amount > getDefense()) {
        // The mode hears of the hit before the health drops, so it is told of a fatal one too.
        if (World *world = World::getInstance(); world && world->mode) world->mode->onPlayerDamaged();
        // One point per damaging hit, whatever its amount.
        health->inc(-1);
        MM::INSTANCE().playSound("hurt");
        if (health->isZero())
            owner->setDead();
        else if (onTakeDamagePassive)
            onTakeDamagePassive->trigger(*owner);
    } else if (amount == getDefense()) {
        owner->interrupt();
    }
}

void PlayerMortality::regen(int32_t amount) {
    health->inc(amount);
}

void PlayerMortality::setHP(int32_t hp) {
    health->setValue(hp);
}

// Any hit kills, since neither the amount nor the defence is looked at.
void GlassMortality::takeDamage(int32_t, Entity *) {
    owner->setDead();
}

HitPointMortality::HitPointMortality(Entity *owner, int32_t hitPoints)
    : Mortality(owner), health(vuz::make<Resource>(hitPoints, hitPoints)) {}

void HitPointMortality::takeDamage(int32_t amount, Entity *) {
    if (amount > getDefense()) {
        // With a defence of 1, hits of 2 and 5 both cost one point, so health counts damaging hits
        // and not their strength.
        health->inc(-1);
        if (health->isZero()) owner->setDead();
    } else if (amount == getDefense()) {
        owner->interrupt();
    }
}

void HitPointMortality::regen(int32_t amount) {
    health->inc(amount);
}

void HitPointMortality::setHP(int32_t hp) {
    health->setValue(hp);
}

} // namespace zerel
