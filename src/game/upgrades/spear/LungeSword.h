#pragma once
// An upgrade of the spear: the warrior lunges even while his spear is away.

#include "game/upgrades/Choice.h"

namespace zerel {

class LungeSword : public Choice {
public:
    static vuz::Ref<Choice> create();

    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
