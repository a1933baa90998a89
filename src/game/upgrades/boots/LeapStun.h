#pragma once
// An upgrade of the sandals: the landing stuns every neighbour.

#include "game/upgrades/Choice.h"

namespace zerel {

class LeapStun : public Choice {
public:
    static vuz::Ref<Choice> create();

    int32_t getCost() override { return 2; }
    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
