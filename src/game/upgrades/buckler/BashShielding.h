#pragma once
// An upgrade of the buckler: the warrior is shielded for a turn after each bash.

#include "game/upgrades/Choice.h"

namespace zerel {

class BashShielding : public Choice {
public:
    static vuz::Ref<Choice> create();

    int32_t getCost() override { return 1; }
    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
