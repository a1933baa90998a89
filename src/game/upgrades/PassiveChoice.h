#pragma once
// An upgrade that gives the warrior a passive, or raises its level when he has it already. Its key is the
// passive's; its description is the passive's at the choice's level.

#include "game/upgrades/Choice.h"

namespace zerel {

class Passive;

class PassiveChoice : public Choice {
public:
    PassiveChoice(vuz::Ref<Passive> passive, int32_t cost);

    std::optional<std::string> getDesc() override;
    void doEffect() override;
    // The passive's picture when it has one, else the general choice's.
    vuz::Ref<vuz::Drawable> getDrawable(bool forceEnabled) override;
    int32_t getCost() override { return baseCost; }

    vuz::Ref<Passive> passive;
    // The level the description speaks of.
    int32_t level = 1;
    int32_t baseCost;
};

} // namespace zerel
