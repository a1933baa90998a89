#pragma once
// An upgrade of the spear: the lunge reaches one tile deeper.

#include "game/upgrades/Choice.h"

namespace zerel {

class LungeDepth : public Choice {
public:
    static vuz::Ref<Choice> create();

    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
