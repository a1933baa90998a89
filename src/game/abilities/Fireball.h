#pragma once
// A fireball shot along one of the six lines up to three tiles; where it lands it explodes like a bomb.

#include "engine/ability/Ability.h"

namespace zerel {

class Fireball : public Ability {
public:
    explicit Fireball(Entity *user);

    vuz::Ref<Entity> getProjectile(Tile *target) override;
    // The blast waits for the projectile.
    bool doUse(Tile *) override { return true; }
    void doOnHitEffect(Entity *projectile, Tile *target) override;
    using Ability::doOnHitEffect;
};

} // namespace zerel
