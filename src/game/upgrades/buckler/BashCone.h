#pragma once
// An upgrade of the buckler: the bash covers the 120-degree cone of range 1 in front of the warrior.

#include "game/upgrades/Choice.h"

namespace zerel {

class BashCone : public Choice {
public:
    static vuz::Ref<Choice> create();

    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
