#pragma once
// An upgrade of the spear: the spear becomes a staff that shoots a beam of fire.

#include "game/upgrades/Choice.h"

namespace zerel {

class ThrowBeam : public Choice {
public:
    static vuz::Ref<Choice> create();

    int32_t getCost() override { return 1; }
    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
