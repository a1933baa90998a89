#pragma once
// An upgrade of the sandals: 15 more energy, at most and at once.

#include "game/upgrades/Choice.h"

namespace zerel {

class LeapEnergy2 : public Choice {
public:
    static vuz::Ref<Choice> create();

    int32_t getCost() override { return 1; }
    void doEffect() override;
    // Shares the first step's description.
    std::optional<std::string> getDesc() override;
};

} // namespace zerel
