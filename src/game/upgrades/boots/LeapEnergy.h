#pragma once
// An upgrade of the sandals: 20 more energy, at most and at once.

#include "game/upgrades/Choice.h"

namespace zerel {

class LeapEnergy : public Choice {
public:
    static vuz::Ref<Choice> create();

    void doEffect() override;
};

} // namespace zerel
