#pragma once
// An upgrade of the spear: after a throw the warrior gets an item whose ability calls the spear back to his
// hand.

#include "engine/ability/Ability.h"
#include "engine/entity/Item.h"
#include "game/upgrades/Choice.h"

namespace zerel {

class ThrowRecall : public Choice {
public:
    // The item handed over after each throw, in the temporary slot.
    class Return : public Item {
    public:
        static vuz::Ref<Return> create(Item *spear);
    };

    // Gives the spear back to the warrior wherever it lies.
    class ReturnItem : public Ability {
    public:
        ReturnItem() = default;
        ReturnItem(Item *item, Item *target);
        bool doUse(Tile *target) override;
        std::weak_ptr<Entity> target;
    };

    static vuz::Ref<Choice> create();
    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
