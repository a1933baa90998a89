#pragma once
// An upgrade of the sandals: a leap grants a bonus turn.

#include "game/upgrades/Choice.h"

namespace zerel {

class LeapSwift : public Choice {
public:
    static vuz::Ref<Choice> create();

    int32_t getCost() override { return 2; }
    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
