#pragma once
// An upgrade of the spear: after a throw the warrior gets an item whose ability runs him to where the spear
// lies.

#include "engine/ability/Ability.h"
#include "engine/entity/Item.h"
#include "game/upgrades/Choice.h"

namespace zerel {

class ThrowFollow : public Choice {
public:
    // The item handed over after each throw, in the temporary slot.
    class Follow : public Item {
    public:
        static vuz::Ref<Follow> create(Item *spear);
        // The spear it was made for.
        std::weak_ptr<Entity> replaces;
    };

    // Runs the user onto the spear's tile; usable while the spear lies on a free tile.
    class FollowItem : public Ability {
    public:
        FollowItem() = default;
        FollowItem(Item *item, Item *target);
        bool isUsable() override;
        bool doUse(Tile *target) override;
        std::weak_ptr<Entity> target;
    };

    static vuz::Ref<Choice> create();
    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
