#pragma once
// The ready-made ranged ability: a projectile flies along one of the six lines and hits whatever blocks the
// tile it lands on.

#include <string>

#include "engine/ability/Ability.h"
#include "vuz/graphics/Color.h"

namespace zerel {

class Shoot : public Ability {
public:
    Shoot();
    // A fireball of hue 0 at 2 to 4 tiles.
    explicit Shoot(Entity *user);
    Shoot(Entity *user, std::string projectileName, const vuz::Color &projectileColor, int32_t minRange,
          int32_t maxRange);

    vuz::Ref<Entity> getProjectile(Tile *target) override;
    // The hit waits for the projectile.
    bool doUse(Tile *) override { return true; }
    void doOnHitEffect(Entity *projectile, Tile *target) override;
    using Ability::doOnHitEffect;

    std::string projectileName = "projectile";
    vuz::Color projectileColor;
};

} // namespace zerel
