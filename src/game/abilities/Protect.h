#pragma once
// A priest's ward: a homing shield flies to an ally up to three tiles away and shields it when it arrives.

#include <memory>

#include "engine/ability/Ability.h"

namespace zerel {

class Protect : public Ability {
public:
    explicit Protect(Entity *user);

    // Remembers the blocker of the tile as the one to shield; fails on an empty tile.
    bool doUseOnTile(Tile *target) override;
    vuz::Ref<Entity> getProjectile(Tile *target) override;
    void doOnHitEffect(Entity *projectile, Tile *target) override;
    using Ability::doOnHitEffect;
    // Nothing is gained by shielding the shielded or waking the sleeping.
    float getScoreForEntity(const Entity &entity) override;

    std::weak_ptr<Entity> homingTarget;
};

} // namespace zerel
