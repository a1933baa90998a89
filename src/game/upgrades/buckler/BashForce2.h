#pragma once
// An upgrade of the buckler: the bash knocks another tile further.

#include "game/upgrades/Choice.h"

namespace zerel {

class BashForce2 : public Choice {
public:
    static vuz::Ref<Choice> create();

    int32_t getCost() override { return 1; }
    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
