#pragma once
// An upgrade of the buckler: the bash covers the 120-degree cone of range 2.

#include "game/upgrades/Choice.h"

namespace zerel {

class BashCone2 : public Choice {
public:
    static vuz::Ref<Choice> create();

    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
