#pragma once
// A dagger: thrown up to two tiles, cuts with its holder's blows, and stabs every monster its holder walks
// past (the tiles beside both the tile left and the tile reached).

#include "engine/component/Passive.h"
#include "engine/entity/EntityOwner.h"
#include "engine/entity/Item.h"

namespace zerel {

class Dagger : public Item {
public:
    class StabPassive : public MovePassive {
    public:
        // The owner is the dagger; the mover stabs.
        bool onMove(Entity &owner, Entity &mover, Tile *from, Tile *to) override;
    };

    Dagger();
    static vuz::Ref<Dagger> create(EntityOwner *owner);

    vuz::Ref<Ability> bump, javlin, stab;
};

} // namespace zerel
