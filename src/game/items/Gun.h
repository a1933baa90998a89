#pragma once
// A revolver: six shots in sight up to three tiles, never refilled.

#include "engine/ability/Ability.h"
#include "engine/entity/EntityOwner.h"
#include "engine/entity/Item.h"

namespace zerel {

class Gun : public Item {
public:
    class Fire : public Ability {
    public:
        explicit Fire(Entity *gun);
        // Hits the blocker of the tile; fails on an empty one.
        bool doUse(Tile *target) override;
    };

    Gun();
    static vuz::Ref<Gun> create(EntityOwner *owner);

    vuz::Ref<Ability> fireGun;
};

} // namespace zerel
