#pragma once
// The spear's free blow: when the warrior moves straight toward a monster standing one tile beyond where he
// stops, the spear's move passive uses it on that monster. It takes no turn and costs nothing.

#include "game/abilities/WeaponAttack.h"

namespace zerel {

class Lunge : public WeaponAttack {
public:
    explicit Lunge(Entity *spear);

    // Only at a monster: a bump over the affected tiles. The base use is not consulted.
    bool doUse(Tile *target) override;
    bool isUsable() override { return true; }
    void doOnHitEffect(Tile *target) override;

protected:
    bool paysResourceCost() override { return false; }
};

} // namespace zerel
