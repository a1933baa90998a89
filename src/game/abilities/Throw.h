#pragma once
// Throwing the spear: it flies to a tile in sight, hits whatever blocks it there and stays lying on that tile
// until the warrior walks over it. The "standard" variant stuns the monsters around an empty landing tile
// instead; an item set as postThrowItem is handed to the warrior after every throw.

#include "engine/ability/Ability.h"

namespace zerel {

class Throw : public Ability {
public:
    static constexpr const char *KEY = "THROW";

    Throw(Item *item, int32_t range);

    // The spear itself limits the targets and flies.
    vuz::Ref<Entity> getTargetingEntity() override;
    vuz::Ref<Entity> getProjectile(Tile *target) override;
    // Lays the spear on the target; false when it cannot lie there.
    bool doUse(Tile *target) override;
    void doOnHitEffect(Entity *projectile, Tile *target) override;
    void drawEffect(Tile *target) override;
    TileList getAffectedTilesFromTile(Tile *origin, Tile *target) override;

    vuz::Ref<Item> postThrowItem;
    bool standard = false;
};

} // namespace zerel
