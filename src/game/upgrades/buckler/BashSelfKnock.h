#pragma once
// An upgrade of the buckler: a bash into a blocked tile pushes the warrior back.

#include "game/upgrades/Choice.h"

namespace zerel {

class BashSelfKnock : public Choice {
public:
    static vuz::Ref<Choice> create();

    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
