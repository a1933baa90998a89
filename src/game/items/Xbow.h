#pragma once
// A crossbow: a loaded bolt shot along a line up to three tiles, whose recoil throws the holder up to two
// tiles back; it must be loaded again (a turn) before the next shot.

#include "engine/ability/Shoot.h"
#include "engine/entity/EntityOwner.h"
#include "engine/entity/Item.h"
#include "engine/managers/MM.h"

namespace zerel {

class Locomotion;

class Xbow : public Item {
public:
    class Fire : public Shoot {
    public:
        explicit Fire(Xbow *xbow);
        bool isUsable() override;
        bool doUse(Tile *target) override;
        // Where the recoil would throw the user: up to two steps away from the target over tiles a flier
        // could cross; none when it would not move.
        Tile *getNewLocation(Tile *target) override;

        Xbow *xbow;
    };
    class Load : public Ability {
    public:
        explicit Load(Xbow *xbow);
        bool isUsable() override;
        bool doUse(Tile *target) override;

        Xbow *xbow;
    };

    Xbow();
    static vuz::Ref<Xbow> create(EntityOwner *owner);

    // Loaded: fires, shows the loaded art and no slot text; unloaded: loads, and the slot says "LOAD".
    void setLoaded(bool loaded);

    vuz::Ref<Locomotion> knockBackLocomotion;
    bool loaded = true;
    vuz::Ref<MM::Regions> loadedRegions, unloadedRegions;
    vuz::Ref<Ability> fire, load;
};

} // namespace zerel
