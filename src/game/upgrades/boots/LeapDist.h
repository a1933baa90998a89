#pragma once
// An upgrade of the sandals: the leap may land one tile further.

#include "game/upgrades/Choice.h"

namespace zerel {

class LeapDist : public Choice {
public:
    static vuz::Ref<Choice> create();

    int32_t getCost() override { return 1; }
    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
