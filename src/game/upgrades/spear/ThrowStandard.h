#pragma once
// An upgrade of the spear: a spear landing on an empty tile stuns the monsters around it.

#include "game/upgrades/Choice.h"

namespace zerel {

class ThrowStandard : public Choice {
public:
    static vuz::Ref<Choice> create();

    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
