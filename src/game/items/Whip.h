#pragma once
// A bull whip: lashing a monster up to two tiles away disarms it; lashed at a free tile it pulls its holder
// there.

#include "engine/ability/Ability.h"
#include "engine/entity/EntityOwner.h"
#include "engine/entity/Item.h"

namespace zerel {

class Whip : public Item {
public:
    class Lash : public Ability {
    public:
        explicit Lash(Entity *whip);
        // The tile, when the user could stand on it.
        Tile *getNewLocation(Tile *target) override;
        bool doUseOnTile(Tile *target) override;
    };

    Whip();
    static vuz::Ref<Whip> create(EntityOwner *owner);

    vuz::Ref<Ability> use;
};

} // namespace zerel
