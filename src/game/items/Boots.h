#pragma once
// The warrior's sandals: the leap as their basic ability, a tumble through a free neighbour, and a move passive
// that refills energy when a move ends next to monsters.

#include <string>

#include "engine/ability/Ability.h"
#include "engine/component/Passive.h"
#include "engine/entity/Item.h"

namespace zerel {

class Hint;
class Leap;

class Boots : public Item {
public:
    // 10 energy for ending a move next to one or more monsters.
    class BootsPassive : public MovePassive {
    public:
        // True when two or more monsters stand next to the tile reached.
        bool onMove(Entity &owner, Entity &mover, Tile *from, Tile *to) override;
        int32_t energyBonus(int32_t monsters) { return monsters == 0 ? 0 : 10; }
    };

    // A roll through a free neighbour to the tile beyond it (or onto the neighbour when that is taken). No turn.
    class Tumble : public Ability {
    public:
        explicit Tumble(Item *boots);
        vuz::Ref<Entity> getTargetingEntity() override;
        Tile *getNewLocation(Tile *target) override;
        bool doUse(Tile *target) override;
    };

    static constexpr const char *UNAVALIBLE_HINT_KEY = "BOOTS_UNAVALIBLE";
    // Shown once when the leap stops being usable; made as the program starts (tests may replace it).
    static inline vuz::Ref<Hint> UNAVALIBLE_HINT;

    static vuz::Ref<Boots> create(EntityOwner *owner);

    void onUnavaliable() override;
    // "sandals" in the current tile art, "boots" in the legacy art.
    std::string getDisplayName();

    vuz::Ref<Leap> leap;
    vuz::Ref<Ability> tumble;
};

} // namespace zerel
