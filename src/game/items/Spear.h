#pragma once
// The warrior's spear: thrown as its basic ability, vaulted with, lunging by itself when the warrior moves
// straight at a monster, and turned into a fire staff by the beam upgrade. A tile knows when one lies on it.

#include "engine/component/Passive.h"
#include "engine/entity/Item.h"

namespace zerel {

class Beam;
class Lunge;
class Throw;

class Spear : public Item {
public:
    // The lunge trigger. The spear's own one runs while the warrior holds the spear; a second one with sword
    // set, given to the warrior himself, lunges with the spear's lunge while the spear is away.
    class LungePassive : public MovePassive {
    public:
        bool onMove(Entity &owner, Entity &mover, Tile *from, Tile *to) override;
        // The tiles that move would lunge at, for the warrior's preview.
        std::vector<vuz::Ref<Tile>> getAffectedTiles(Entity &owner, Entity &mover, Tile *from, Tile *to) override;
        Lunge *getLunge(Entity &owner);
        // Whether the warrior holds his spear (the owner is the warrior for the sword copy).
        bool hasSpear(Entity &owner);
        bool doLungeIfValid(Lunge &lunge, Entity &mover, Tile *to, int32_t dir);

        // A move that does not end on a straight line lunges at the two tiles beside its last step.
        bool slashing = false;
        bool sword = false;
    };

    // The only way the game makes a spear.
    static vuz::Ref<Spear> create(EntityOwner *owner);

    // The spear becomes a staff whose basic ability is the beam, for the rest of the run.
    virtual void upgradeBeam();
    void restore() override;

    vuz::Ref<LungePassive> passive;
    vuz::Ref<Throw> javlin;
    vuz::Ref<Beam> beam;
    vuz::Ref<Ability> polevolt;
    vuz::Ref<Lunge> lunge;
};

} // namespace zerel
